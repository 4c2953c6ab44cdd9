#!/usr/bin/python3
"""The pixel under the pointer on a high-density screen, in a real window: with the pointer
anywhere inside a device pixel of the view, the magnifier's centre (and so the readout, which
names the same pixel) shows the view pixel drawn at that device pixel; at a whole scale that is
pixel x from x.0 to x.75. Each probe first rests the pointer on another control, so that the move
onto the view is the one that enters it.

Usage: pointer_pixel_test.py <program> <man.body> <output folder> --backend x11|wayland --scale S

Under X the scale is Qt's (QT_SCALE_FACTOR) and the pointer lands on whole device pixels; under
Wayland it is the output's (a whole number: at a fractional one the compositor resamples the
window) and the pointer lands on halves of device pixels as well.
"""

import argparse
import math
import os
import sys
import tempfile
import time

import numpy as np

import test_pictures as pictures
from wayland_session import PrivateSway, WaylandProgram, stopped_after
from xsession import Failure, PrivateX, Program

VIEW, MAGNIFIER = (8, 8), (358, 200)
BLEND_BUTTON = (212, 402)
# The view pixels probed: a few columns, each at every device pixel and fraction.
COLUMNS, ROW = range(20, 24), 30


def position_coded_item():
    """Red the column, green the row, blue 100 (well clear of the colour keys)."""
    y, x = np.mgrid[0:64, 0:64]
    return np.dstack([x, y, np.full_like(x, 100)]).astype(np.uint8)


def named(rgb):
    red, green, blue = (int(c) for c in rgb)
    return (red, green) if blue == 100 else None


class Screen:
    """The window's device pixels and the pointer in them, whatever the backend's units."""

    def __init__(self, program, scale, backend):
        self.program, self.scale, self.backend = program, scale, backend

    def move(self, device_x, device_y):
        p, s = self.program, self.scale
        if self.backend == "x11":  # the client's units are the screen's device pixels
            p.screen.move(p.left + int(device_x), p.top + int(device_y))
        else:  # layout pixels, fractions kept
            p.screen.move(p.left + device_x / s, p.top + device_y / s)
        p.wait_idle()

    def pixel(self, device_x, device_y):
        p, s = self.program, self.scale
        if self.backend == "x11":
            return p.screen.read(p.left + device_x, p.top + device_y, 1, 1)[0, 0]
        x, y = device_x // s, device_y // s
        return p.screen.read(p.left + x, p.top + y, 1, 1)[device_y - y * s, device_x - x * s]

    def device(self, logical):
        return math.floor(logical * self.scale)


def run_probes(program, scale, backend, out):
    screen = Screen(program, scale, backend)
    program.start()
    program.wait_idle()
    subpixels = [0.0] if backend == "x11" else [0.0, 0.5]
    centre = (screen.device(MAGNIFIER[0] + 50.5), screen.device(MAGNIFIER[1] + 50.5))
    table, wrong = [], []
    first = screen.device(VIEW[0] + COLUMNS[0])
    row = screen.device(VIEW[1] + ROW) + (1 if scale > 1 else 0)
    for x in range(first, screen.device(VIEW[0] + COLUMNS[-1] + 1)):
        for sub in subpixels:
            screen.move(screen.device(BLEND_BUTTON[0]), screen.device(BLEND_BUTTON[1]))
            screen.move(x + sub, row + sub)
            drawn, shown = named(screen.pixel(x, row)), None
            deadline = time.monotonic() + 5
            while shown != drawn and time.monotonic() < deadline:
                shown = named(screen.pixel(*centre))
                time.sleep(0.02)
            logical = ((x + sub) / scale - VIEW[0], (row + sub) / scale - VIEW[1])
            table.append(f"{logical[0]:7.3f} {logical[1]:7.3f}  drawn {drawn}  named {shown}")
            whole = float(scale).is_integer()
            if shown != drawn or (whole and shown != tuple(math.floor(v) for v in logical)):
                wrong.append(table[-1])
    with open(os.path.join(out, f"table-{backend}-{scale}.txt"), "w") as f:
        f.write("\n".join(table) + "\n")
    if wrong:
        raise Failure(f"{len(wrong)} of {len(table)} probes name another pixel:\n" +
                      "\n".join(wrong))
    program.close()
    return len(table)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("body")
    parser.add_argument("out")
    parser.add_argument("--backend", choices=["x11", "wayland"], required=True)
    parser.add_argument("--scale", type=float, required=True)
    arguments = parser.parse_args()
    scale = arguments.scale
    if arguments.backend == "wayland":
        if not scale.is_integer():
            parser.error("a Wayland output scale here is a whole number")
        scale = int(scale)
    os.makedirs(arguments.out, exist_ok=True)
    started = time.monotonic()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            item = os.path.join(tmp, "item.bmp")
            pictures.write_bmp24(item, position_coded_item())
            if arguments.backend == "x11":
                os.environ["QT_SCALE_FACTOR"] = str(scale)
                with PrivateX(arguments.out), \
                        stopped_after(Program(arguments.program, tmp, item)) as program:
                    probes = run_probes(program, scale, "x11", arguments.out)
            else:
                with PrivateSway(arguments.out, scale) as sway, stopped_after(
                        WaylandProgram(arguments.program, tmp, item, sway=sway)) as program:
                    probes = run_probes(program, scale, "wayland", arguments.out)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s: {probes} probes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
