#!/usr/bin/python3
"""The pixel under the pointer on a high-density screen, in a real window: with the pointer
anywhere inside a device pixel of the view, the magnifier's centre (and so the readout, which
names the same pixel) shows the view pixel drawn at that device pixel; at a whole scale that is
pixel x from x.0 to x.75. Each probe first rests the pointer on another control, so that the move
onto the view is the one that enters it.

Usage: pointer_pixel_test.py <program> <man.body> <output folder>, on the harness's desktop at
its scale (QUILLMERE_TEST_DESKTOP, QUILLMERE_TEST_SCALE). Under X the scale is Qt's and the
pointer lands on whole device pixels; under Wayland it is the output's and the pointer lands on
halves of device pixels as well.
"""

import math
import os
import sys
import time

import numpy as np

import test_pictures as pictures
from harness import Failure, run_test, window

BLEND_BUTTON = window.BUTTONS["btnBlend"]
# The view pixels probed: a few columns along a row, at every device pixel and fraction.
COLUMNS, ROW = range(20, 24), 30


def position_coded_item():
    """Red the column, green the row, blue 100 (well clear of the colour keys)."""
    y, x = np.mgrid[0:64, 0:64]
    return np.dstack([x, y, np.full_like(x, 100)]).astype(np.uint8)


def named(rgb):
    red, green, blue = (int(c) for c in rgb)
    return (red, green) if blue == 100 else None


class DevicePixels:
    """The window's device pixels, and the pointer among them, in whatever unit the desktop
    gives positions: its device pixels (X) or layout pixels of `scale` device pixels each."""

    def __init__(self, program):
        self.program = program
        self.scale = program.desktop.scale
        self.unit = program.desktop.device_pixels_per_unit

    def move(self, x, y):
        p = self.program
        p.desktop.move(p.left + self._units(x), p.top + self._units(y))
        p.wait_idle()

    def _units(self, device):
        # Units of whole device pixels take whole numbers only.
        return device / self.unit if self.unit > 1 else int(device)

    def pixel(self, x, y):
        p, u = self.program, self.unit
        left, top = x // u, y // u
        return p.desktop.read(p.left + left, p.top + top, 1, 1)[y - top * u, x - left * u]

    def of(self, logical):
        """The device pixel where a window position lies."""
        return math.floor(logical * self.scale)


def run_probes(test):
    item = os.path.join(test.tmp, "item.bmp")
    pictures.write_bmp24(item, position_coded_item())
    program = test.program(item)
    try:
        program.start()
        program.wait_idle()
        device = DevicePixels(program)
        fractions = [0.0] if device.unit == 1 else [0.0, 0.5]
        centre = [device.of(m + 50.5) for m in window.MAGNIFIER]
        row = device.of(window.VIEW[1] + ROW) + (1 if device.scale > 1 else 0)
        columns = range(device.of(window.VIEW[0] + COLUMNS[0]),
                        device.of(window.VIEW[0] + COLUMNS[-1] + 1))
        table, wrong = [], []
        for x in columns:
            for f in fractions:
                device.move(device.of(BLEND_BUTTON[0]), device.of(BLEND_BUTTON[1]))
                device.move(x + f, row + f)
                drawn, shown = named(device.pixel(x, row)), None
                deadline = time.monotonic() + 5
                while shown != drawn and time.monotonic() < deadline:
                    shown = named(device.pixel(*centre))
                    time.sleep(0.02)
                at = ((x + f) / device.scale - window.VIEW[0],
                      (row + f) / device.scale - window.VIEW[1])
                table.append(f"{at[0]:7.3f} {at[1]:7.3f}  drawn {drawn}  named {shown}")
                whole = float(device.scale).is_integer()
                if shown != drawn or (whole and shown != tuple(math.floor(v) for v in at)):
                    wrong.append(table[-1])
        with open(os.path.join(test.out, "table.txt"), "w") as f:
            f.write("\n".join(table) + "\n")
        if wrong:
            raise Failure(f"{len(wrong)} of {len(table)} probes name another pixel:\n" +
                          "\n".join(wrong))
        program.close()
        return len(table)
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(run_test(run_probes, lambda probes: f": {probes} probes"))
