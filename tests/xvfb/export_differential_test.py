#!/usr/bin/python3
"""The export command against the real window: for a seeded set of items (bitmap kinds, a PNG
with alpha, an icon and a TIFF image; smaller and larger than the body; with and without alpha)
and offsets (inside, partly and wholly outside the exported area), the file that `quillmere
--export` writes equals, byte for byte, the one that Save writes in the window after the same load
and arrow presses; and with `--transparent`, the one Save writes in transparent mode.

The window is driven as a user drives it: started with the item as its argument, moved with
Ctrl and Shift and the arrow keys, Save clicked and its dialog answered by typing. About 30 s.

Usage: export_differential_test.py <program> <man.body> <output folder>
"""

import os
import random
import struct
import subprocess
import sys

import numpy as np

import test_pictures as pictures
from harness import Failure, Program, file_difference, run_test, window

SEED = int(os.environ.get("QUILLMERE_DIFFERENTIAL_SEED", "13"))
BODY_W, BODY_H = 260, 237
LIMIT = 300


def colour(rng):
    """Mostly ordinary colours, with pixels in both key ranges and just outside them."""
    roll = rng.random()
    if roll < 0.15:
        return tuple(rng.randint(0, 7) for _ in range(3))
    if roll < 0.3:
        return tuple(rng.randint(248, 255) for _ in range(3))
    if roll < 0.4:
        edge = [rng.choice((7, 8)) for _ in range(3)]
        return tuple(edge) if rng.random() < 0.5 else tuple(255 - c for c in edge)
    return tuple(rng.randint(0, 255) for _ in range(3))


def bitmap_file(width, height, bit_count, pixels, palette=b"", compression=0, masks=b"",
                top_down=False):
    offset = 14 + 40 + len(masks) + len(palette)
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", offset + len(pixels), 0, 0, offset, 40,
                         width, -height if top_down else height, 1, bit_count, compression,
                         len(pixels), 2835, 2835, len(palette) // 4, 0)
    return header + masks + palette + pixels


def padded(row):
    return row + bytes(-len(row) % 4)


def rgb24(rng, width, height):
    rows = [padded(b"".join(bytes(reversed(colour(rng))) for _ in range(width)))
            for _ in range(height)]
    return bitmap_file(width, height, 24, b"".join(rows))


def argb32(rng, width, height):
    """Taken pixel for pixel, the fourth byte as alpha: transparent, opaque and in between."""
    def pixel():
        return bytes(reversed(colour(rng))) + bytes((rng.choice((0, 255, rng.randint(1, 254))),))
    return bitmap_file(width, height, 32, b"".join(pixel() for _ in range(width * height)))


def palette(rng):
    return b"".join(bytes(reversed(colour(rng))) + b"\0" for _ in range(256))


def indexed8(rng, width, height):
    rows = []
    for _ in range(height):
        row = bytearray()
        while len(row) < width:
            row += bytes((rng.randrange(256),)) * rng.randint(1, 12)
        rows.append(padded(bytes(row[:width])))
    return bitmap_file(width, height, 8, b"".join(rows), palette(rng))


def rle8(rng, width, height):
    data = bytearray()
    for _ in range(height):
        left = width
        while left:
            run = min(left, rng.randint(1, 40))
            data += bytes((run, rng.randrange(256)))
            left -= run
        data += b"\0\0"  # end of line
    data += b"\0\1"  # end of picture
    return bitmap_file(width, height, 8, bytes(data), palette(rng), compression=1)


def rgb565_top_down(rng, width, height):
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    rows = [padded(b"".join(struct.pack("<H", rng.randrange(65536)) for _ in range(width)))
            for _ in range(height)]
    return bitmap_file(width, height, 16, b"".join(rows), compression=3, masks=masks,
                       top_down=True)


def converted(kind):
    """A picture of another kind, converted by ImageMagick from an opaque bitmap."""
    def make(rng, width, height, path):
        source = path + ".source.bmp"
        with open(source, "wb") as f:
            f.write(rgb24(rng, width, height))
        subprocess.run(["/usr/bin/convert", source, f"{kind}:{path}"], check=True)
    return make


def png_rgba(rng, width, height, path):
    """Colours as the bitmaps have them, each with an alpha of 0, 255 or in between; some fully
    transparent black, which transparent drawing leaves out."""
    def pixel():
        if rng.random() < 0.1:
            return (0, 0, 0, 0)
        return (*colour(rng), rng.choice((0, 255, 255, rng.randint(1, 254))))
    rgba = np.array([[pixel() for _ in range(width)] for _ in range(height)], np.uint8)
    pictures.write_png32(path, rgba)


# name, extension, width, height, maker: smaller and larger than the body in each direction.
ITEMS = [
    ("rgb24", "bmp", 37, 23, rgb24),
    ("argb32", "bmp", 61, 45, argb32),
    ("indexed8", "bmp", 300, 250, indexed8),
    ("rle8", "bmp", 120, 250, rle8),
    ("rgb565", "bmp", 290, 40, rgb565_top_down),
    ("png", "png", 70, 250, png_rgba),
    ("icon", "ico", 48, 48, converted("ico")),
    ("tiff", "tif", 270, 30, converted("tiff")),
]


def offsets(rng, width, height):
    """Inside the exported area, partly outside it, and wholly outside, each within the arrows'
    range and, to keep the key presses few, near the origin where the item's size allows it; Y as
    the label shows it."""
    def inside(size, area):
        return rng.randint(0, min(40, max(0, area - size)))

    def partly(size, area):
        # Over the left or upper edge; a large item also reaches beyond the other.
        return rng.randint(max(1 - size, -40), -1)

    def wholly(size, area):
        return rng.randint(-min(size + 20, LIMIT), -size) if size <= 60 else \
            rng.randint(area, area + 20)

    moved_x = rng.random() < 0.5
    out = (wholly(width, BODY_W), inside(height, BODY_H)) if moved_x else \
        (inside(width, BODY_W), wholly(height, BODY_H))
    return [(inside(width, BODY_W), inside(height, BODY_H)),
            (partly(width, BODY_W), partly(height, BODY_H)), out]


class Window(Program):
    def __init__(self, test, item):
        super().__init__(test.desktop, test.program_path, test.tmp, item)
        self.offset = (0, 0)
        self.mode = "blend"

    def move_item(self, x, y):
        """Key presses from where the item stands to the offset (x, y), as the labels show it:
        Ctrl with an arrow moves it by one pixel, as a click on that arrow does; with Shift as
        well, by ten."""
        for delta, forward, backward in ((x - self.offset[0], "Right", "Left"),
                                         (y - self.offset[1], "Down", "Up")):
            key = forward if delta > 0 else backward
            tens, ones = divmod(abs(delta), 10)
            for modifiers, repeat in (("ctrl+shift+", tens), ("ctrl+", ones)):
                self.key(modifiers + key, repeat)
        self.offset = (x, y)


def export_without_window(program, item, x, y, path, transparent=False):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    command = [program, "--export", item, "--offset", f"{x},{y}", "--output", path]
    result = subprocess.run(command + (["--transparent"] if transparent else []),
                            capture_output=True, text=True, env=env, timeout=60)
    if result.returncode != 0:
        raise Failure(f"{' '.join(command[1:])}: status {result.returncode}, {result.stderr!r}")


def run(test):
    program, tmp = test.program_path, test.tmp
    rng = random.Random(SEED)
    compared = 0
    for name, extension, width, height, make in ITEMS:
        item = os.path.join(tmp, f"{name}.{extension}")
        if extension == "bmp":
            with open(item, "wb") as f:
                f.write(make(rng, width, height))
        else:
            make(rng, width, height, item)
        shown = Window(test, item)
        try:
            shown.start()
            places = offsets(rng, width, height)
            # Transparent mode first: after a Save, it would read the file saved instead.
            for mode, (x, y) in [("transparent", places[1])] + [("blend", p) for p in places]:
                if mode != shown.mode:
                    shown.click_each(*window.BUTTONS["btnBlend"], 1)
                    shown.mode = mode
                shown.move_item(x, y)
                saved = os.path.join(tmp, f"{name}-window-{mode}-{x}-{y}.bmp")
                shown.save(saved)
                exported = os.path.join(tmp, f"{name}-command-{mode}-{x}-{y}.bmp")
                export_without_window(program, item, x, y, exported, mode == "transparent")
                difference = file_difference(open(exported, "rb").read(),
                                             open(saved, "rb").read())
                if difference:
                    raise Failure(f"{name} at ({x}, {y}), {mode}: the command's {difference} "
                                  "in the window's file")
                compared += 1
            shown.close()
        finally:
            shown.stop()
    return compared


if __name__ == "__main__":
    status = run_test(run, lambda compared: f": {compared} files equal (seed {SEED})")
    if status != 0:
        print(f"(seed {SEED})", file=sys.stderr)
    sys.exit(status)
