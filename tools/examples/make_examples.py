#!/usr/bin/env python3
"""Generates the example item pictures: a helmet, a sword and a cloak for the Man body.

Usage: make_examples.py MAN_BODY OUTPUT_DIR [--preview PNG]

Each item is a 260 x 237 24-bit bitmap drawn in place over the Man body (head 81-99 x 54-78,
hands at x 42-47 and 133-138 on row 149), so it fits as loaded, at offset (0, 0). Around the
item lies a faint near-black noise, every channel 0-7, as a painter's black often is: the
colour keys leave all of it out. The item itself holds no pixel the keys would remove.
"""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bodies"))

from png import scale_nearest, write_png  # noqa: E402
from shapes import Bump, Ellipse, Mark, Profile, Tube, height_field, shade  # noqa: E402

WIDTH, HEIGHT = 260, 237
CX = 90  # the Man body's middle column

# Lit brightness and colour of each material, none so bright that all three channels reach
# the near-white key (248).
MATERIALS = {
    "steel": (190, (0.90, 0.95, 1.0)),
    "blade": (215, (0.93, 0.97, 1.0)),
    "fuller": (150, (0.93, 0.97, 1.0)),
    "brass": (205, (1.0, 0.80, 0.42)),
    "plume": (175, (1.0, 0.24, 0.20)),
    "leather": (130, (1.0, 0.68, 0.42)),
    "wool": (160, (0.72, 0.16, 0.22)),
}


def mirrored(make):
    return [part for side in (-1, 1) for part in make(side)]


def helmet():
    """A round steel helm with a brass brow band, cheek guards, a nose guard and a red crest;
    the face stays open."""
    solids = [
        Ellipse(CX, 61.5, 11.5, 11, 10, "steel", y_max=62.5),
        Tube(CX - 10.5, 61.5, CX + 10.5, 61.5, 1.8, 1.8, "brass", z=8),
        Tube(CX, 59, CX, 67.5, 1.2, 0.9, "steel", z=10),
        Ellipse(CX, 48.5, 2.4, 7, 4, "plume", z=7, y_max=53),
    ]
    solids += mirrored(lambda s: [Tube(CX + s * 10.2, 61.5, CX + s * 9.4, 72, 2.4, 1.8, "steel",
                                       z=6)])
    bumps = [Bump(CX, 55, 5.0, 4.0, 2.0)]
    marks = [Mark(CX + dx, 61.5, 0.6, 0.6, 0.6) for dx in (-8, -4, 4, 8)]  # rivets
    return solids, bumps, marks, None


def sword():
    """A sword held point down in the figure's right hand (the picture's left): the fist hides
    the grip, the guard and the blade hang below it."""
    solids = [
        Tube(37.5, 154.5, 52.0, 153.0, 1.6, 1.6, "brass", z=3),
        Ellipse(44.7, 153.8, 2.2, 2.2, 2.6, "brass", z=4),
        Tube(44.4, 156.0, 40.6, 229.0, 3.0, 0.7, "blade", z=1),
        Tube(44.1, 159.0, 41.4, 212.0, 0.6, 0.5, "fuller", z=3.4),
    ]
    return solids, [], [], None


def cloak():
    """A wine-red cloak on the shoulders, fastened at the neck with a brass clasp, falling
    behind the figure to the calves: below the shoulders only what the body leaves uncovered
    is drawn."""
    solids = [
        Profile(CX, [(79, 12, 3), (85, 27, 7), (92, 30, 8), (110, 34, 9), (150, 39, 9),
                     (196, 45, 8), (204, 44, 6)], "wool", z=-4),
        Profile(CX, [(78, 10, 3), (83, 22, 7), (88, 28, 9), (95, 30, 9)], "wool", z=9),
        Ellipse(CX, 84, 3.0, 2.6, 3, "brass", z=16),
    ]
    bumps = mirrored(lambda s: [Bump(CX + s * 21, 90, 7.0, 4.0, 2.5)])
    # Folds run down the back.
    marks = [Mark(CX + dx, 150, 1.0, 52, 0.86) for dx in (-40, -33, 33, 40)]
    return solids, bumps, marks, 96


ITEMS = [("helmet.bmp", helmet), ("sword.bmp", sword), ("cloak.bmp", cloak)]


def read_body(path):
    """The figure's pixels of a body in its stored form: True where the body is not black."""
    with open(path, "rb") as f:
        data = f.read()
    width, height = struct.unpack_from("<ii", data)
    if (width, height) != (WIDTH, HEIGHT):
        sys.exit(f"{path}: a {width} x {height} body, not {WIDTH} x {HEIGHT}")
    return [data[8 + 4 * i:11 + 4 * i] != b"\0\0\0" for i in range(WIDTH * HEIGHT)]


def near_black(x, y):
    """A faint noise of near-black, the same on every run."""
    h = (x * 73856093) ^ (y * 19349663) ^ 0x5BD1E995
    h = (h * 2654435761) & 0xFFFFFFFF
    return ((h >> 8) % 8, (h >> 16) % 8, (h >> 24) % 8)


def is_key(rgb):
    return all(c <= 7 for c in rgb) or all(c >= 248 for c in rgb)


def render(make, body):
    solids, bumps, marks, behind_from = make()
    field = height_field(solids, WIDTH, HEIGHT)
    lit = shade(field, WIDTH, HEIGHT, bumps, marks, MATERIALS)
    pixels = []
    for i, (cell, rgb) in enumerate(zip(field, lit)):
        x, y = i % WIDTH, i // WIDTH
        hidden = behind_from is not None and y >= behind_from and body[i]
        if cell is None or hidden:
            pixels.append(near_black(x, y))
        elif is_key(rgb):
            sys.exit(f"item pixel ({x}, {y}) {rgb} would be keyed out")
        else:
            pixels.append(rgb)
    return pixels


def bitmap_file(pixels):
    """A 24-bit bitmap file, rows bottom first (each 780 bytes: no padding)."""
    rows = []
    for y in reversed(range(HEIGHT)):
        row = bytearray()
        for r, g, b in pixels[y * WIDTH:(y + 1) * WIDTH]:
            row += bytes((b, g, r))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(data), 0, 0, 54, 40, WIDTH,
                         HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("man_body")
    parser.add_argument("output_dir")
    parser.add_argument("--preview", help="also write each item keyed over the Man, enlarged")
    args = parser.parse_args()
    body = read_body(args.man_body)
    os.makedirs(args.output_dir, exist_ok=True)
    previews = []
    for name, make in ITEMS:
        pixels = render(make, body)
        with open(os.path.join(args.output_dir, name), "wb") as f:
            f.write(bitmap_file(pixels))
        drawn = sum(1 for p in pixels if not is_key(p))
        print(f"{name}: {drawn} item pixels")
        previews.append(pixels)
    if args.preview:
        with open(args.man_body, "rb") as f:
            data = f.read()
        man = [(data[8 + 4 * i + 2], data[8 + 4 * i + 1], data[8 + 4 * i])
               for i in range(WIDTH * HEIGHT)]
        row_width = WIDTH * len(previews)
        combined = []
        for y in range(HEIGHT):
            for x in range(row_width):
                item = previews[x // WIDTH][y * WIDTH + x % WIDTH]
                combined.append(man[y * WIDTH + x % WIDTH] if is_key(item) else item)
        write_png(args.preview, row_width * 2, HEIGHT * 2,
                  scale_nearest(row_width, HEIGHT, combined, 2))


if __name__ == "__main__":
    main()
