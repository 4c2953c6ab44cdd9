#!/usr/bin/env python3
"""Generates the four built-in body pictures in their stored form.

Usage: make_bodies.py OUTPUT_DIR [--preview PNG]

Each figure is fitted until its bounding pixels are exactly the required ones and its pixel
count is as near the required count as its girth allows; the run fails otherwise.
"""

import argparse
import os
import struct
import sys
from dataclasses import replace

from figures import MATERIALS, Bounds, Fit, Kind, build
from png import scale_nearest, write_png
from shapes import height_field, relabel, shade

WIDTH, HEIGHT = 260, 237
BODIES = [  # file, kind, bounds, figure pixels wanted
    ("man.body", Kind(female=False, elf=False), Bounds(42, 54, 138, 221), 5716),
    ("woman.body", Kind(female=True, elf=False), Bounds(41, 58, 136, 219), 4952),
    ("elf-man.body", Kind(female=False, elf=True), Bounds(42, 54, 138, 221), 5545),
    ("elf-woman.body", Kind(female=True, elf=True), Bounds(41, 58, 136, 219), 4951),
]


def measure(field):
    """Bounds and pixel count of the figure in a height field."""
    cells = [i for i, c in enumerate(field) if c is not None]
    xs = [i % WIDTH for i in cells]
    ys = [i // WIDTH for i in cells]
    return Bounds(min(xs), min(ys), max(xs), max(ys)), len(cells)


def fit_figure(kind, bounds, wanted):
    def field(fit):
        return height_field(build(kind, bounds, fit).solids, WIDTH, HEIGHT)

    fit = Fit()
    for _ in range(8):
        low, high = 0.6, 1.4
        for _ in range(16):
            mid = (low + high) / 2
            if measure(field(replace(fit, girth=mid)))[1] < wanted:
                low = mid
            else:
                high = mid
        fit.girth = (low + high) / 2
        got, _ = measure(field(fit))
        if got == bounds:
            return fit
        fit.top += bounds.top - got.top
        fit.bottom += bounds.bottom - got.bottom
        fit.reach += ((bounds.right - got.right) + (got.left - bounds.left)) / 2
    sys.exit(f"cannot fit the figure into {bounds}")


def render(kind, bounds, fit):
    figure = build(kind, bounds, fit)
    field = height_field(figure.solids, WIDTH, HEIGHT)
    relabel(field, WIDTH, figure.relabels)
    return field, shade(field, WIDTH, HEIGHT, figure.bumps, figure.marks, MATERIALS)


def stored_form(pixels):
    data = bytearray(struct.pack("<ii", WIDTH, HEIGHT))
    for r, g, b in pixels:
        data += bytes((b, g, r, 255))
    return bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output_dir")
    parser.add_argument("--preview", help="also write the four side by side, enlarged, as PNG")
    args = parser.parse_args()
    os.makedirs(args.output_dir, exist_ok=True)
    previews = []
    for name, kind, bounds, wanted in BODIES:
        fit = fit_figure(kind, bounds, wanted)
        field, pixels = render(kind, bounds, fit)
        got, count = measure(field)
        grey = sum(1 for c, p in zip(field, pixels) if c is not None and p[0] == p[1] == p[2])
        print(f"{name}: bounds {got.left}-{got.right} x {got.top}-{got.bottom}, "
              f"{count} figure pixels (wanted {wanted}), {100 * grey / count:.1f}% grey, "
              f"girth {fit.girth:.3f}")
        with open(os.path.join(args.output_dir, name), "wb") as f:
            f.write(stored_form(pixels))
        previews.append(pixels)
    if args.preview:
        row_width = WIDTH * len(previews)
        combined = [previews[x // WIDTH][y * WIDTH + x % WIDTH]
                    for y in range(HEIGHT) for x in range(row_width)]
        write_png(args.preview, row_width * 2, HEIGHT * 2,
                  scale_nearest(row_width, HEIGHT, combined, 2))


if __name__ == "__main__":
    main()
