#!/usr/bin/env python3
"""Generates the program icon: a paperdoll figure trying on a tunic, with a quill.

Usage: make_icon.py ICON_DIR

Writes ICON_DIR/quillmere.png (64 x 64, opaque RGB) and the other sizes a desktop wants as
ICON_DIR/hicolor/<n>x<n>.png: the smaller ones scaled down from the 64-pixel picture, the larger
ones drawn afresh at their own size, so that they are as crisp as it is.
"""

import argparse
import math
import os

from png import scale_area, write_png

# The size the figure is designed in: its coordinates below are pixels of the 64 x 64 icon.
SIZE = 64
SUBSAMPLES = 4
OTHER_SIZES = (16, 32, 48, 128, 256)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def stroke(x0, y0, x1, y1, r):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                result = not result
        return result
    return inside


def union(*parts):
    return lambda x, y: any(p(x, y) for p in parts)


def background(x, y):
    """A deep blue tile, lighter towards the top left."""
    t = (x + y) / (2 * SIZE)
    return (int(44 - 20 * t), int(70 - 28 * t), int(110 - 36 * t))


FIGURE = union(disc(27, 13, 6.5), stroke(27, 18, 27, 22, 3),
               polygon([(15, 22), (39, 22), (36, 40), (18, 40)]),
               stroke(16, 24, 11, 41, 3), stroke(38, 24, 43, 41, 3),
               stroke(22, 39, 21, 58, 4), stroke(32, 39, 33, 58, 4))
TUNIC = polygon([(17, 21), (23, 21), (27, 25), (31, 21), (37, 21), (45, 30), (40, 34),
                 (37, 31), (37, 45), (17, 45), (17, 31), (14, 34), (9, 30)])
TRIM = union(stroke(17.5, 44, 36.5, 44, 1.2), stroke(23, 21.5, 27, 25.5, 1.0),
             stroke(31, 21.5, 27, 25.5, 1.0), stroke(27, 26, 27, 44, 0.7))
QUILL_VANE = polygon([(60, 4), (55, 6), (48, 14), (44, 24), (46, 25), (53, 18), (58, 11)])
QUILL_SHAFT = stroke(59, 5, 42, 30, 0.8)
QUILL_NIB = polygon([(42, 30), (44, 26), (45.5, 27)])

# Painted in order, each over the ones before.
LAYERS = [
    (FIGURE, (196, 200, 206)),
    (TUNIC, (178, 42, 48)),
    (TRIM, (236, 186, 70)),
    (QUILL_VANE, (246, 244, 236)),
    (QUILL_SHAFT, (150, 140, 120)),
    (QUILL_NIB, (40, 36, 44)),
]


def render(size):
    """The icon drawn at size x size pixels, each the average of SUBSAMPLES x SUBSAMPLES points
    of the design."""
    pixels = []
    unit = SIZE / size  # design pixels a pixel of this size spans
    offsets = [(i + 0.5) / SUBSAMPLES for i in range(SUBSAMPLES)]
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            for oy in offsets:
                for ox in offsets:
                    x, y = (px + ox) * unit, (py + oy) * unit
                    colour = background(x, y)
                    for inside, paint in LAYERS:
                        if inside(x, y):
                            colour = paint
                    for c in range(3):
                        acc[c] += colour[c]
            pixels.append(tuple(int(round(a / SUBSAMPLES ** 2)) for a in acc))
    return pixels


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("icon_dir")
    args = parser.parse_args()
    icon = render(SIZE)
    write_png(os.path.join(args.icon_dir, "quillmere.png"), SIZE, SIZE, icon)
    os.makedirs(os.path.join(args.icon_dir, "hicolor"), exist_ok=True)
    for size in OTHER_SIZES:
        pixels = render(size) if size > SIZE else scale_area(SIZE, SIZE, icon, size)
        write_png(os.path.join(args.icon_dir, "hicolor", f"{size}x{size}.png"), size, size, pixels)


if __name__ == "__main__":
    main()
