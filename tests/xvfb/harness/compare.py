"""The screen and the files against what a model says: the differences told as places and
pixels, and screenshots kept of what was compared."""

import os
import struct
import time
import zlib

import view_model as vm

from . import window as w
from .desktop import Failure


def write_png(path, rgb):
    """Saves an array of rows of (red, green, blue) as a PNG file."""
    height, width, _ = rgb.shape
    rows = b"".join(b"\0" + rgb[y].tobytes() for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
        f.write(chunk(b"IEND", b""))


def view_on(shot):
    """The view's pixels in a shot of the client area."""
    x, y = w.VIEW
    return shot[y:y + vm.VIEW_HEIGHT, x:x + vm.VIEW_WIDTH]


def magnifier_on(shot):
    x, y = w.MAGNIFIER
    return shot[y:y + vm.MAGNIFIER_SIDE, x:x + vm.MAGNIFIER_SIDE]


def describe(what, differ, actual, expected):
    """Where the pixels marked in differ lie, and the first of them."""
    ys, xs = differ.nonzero()
    x, y = xs[0], ys[0]
    return (f"{what}: {len(xs)} pixels differ within ({xs.min()}, {ys.min()})-({xs.max()}, "
            f"{ys.max()}); ({x}, {y}) shows {tuple(actual[y, x].tolist())}, expected "
            f"{tuple(expected[y, x].tolist())}")


def view_difference(shot, expected):
    """The view, the part under the magnifier excepted, against the expected view; None when
    they agree."""
    actual = view_on(shot)
    differ = (actual != expected).any(axis=2)
    left, top, side = w.UNDER_MAGNIFIER
    differ[top:top + side, left:left + side] = False
    return describe("view", differ, actual, expected) if differ.any() else None


def magnifier_difference(shot, expected):
    actual = magnifier_on(shot)
    differ = (actual != expected).any(axis=2)
    return describe("magnifier", differ, actual, expected) if differ.any() else None


def file_difference(actual, expected):
    """The first difference between an exported file's bytes and the expected ones, or None."""
    if len(actual) != len(expected):
        return f"{len(actual)} bytes instead of {len(expected)}"
    for o in range(54):
        if actual[o] != expected[o]:
            return f"header byte {o} is {actual[o]}, expected {expected[o]}"
    for o in range(54, len(expected), 4):
        if actual[o:o + 4] != expected[o:o + 4]:
            x, y = (o - 54) // 4 % vm.BODY_WIDTH, (o - 54) // 4 // vm.BODY_WIDTH
            return (f"pixel ({x}, {y}) is BGRA {tuple(actual[o:o + 4])}, "
                    f"expected {tuple(expected[o:o + 4])}")
    return None


def check_file(path, expected):
    """The file at path holds the expected bytes."""
    if not os.path.exists(path):
        raise Failure(f"no file {path} written")
    difference = file_difference(open(path, "rb").read(), expected)
    if difference:
        raise Failure(f"{path}: {difference}")


class Screenshots:
    """Waits for the program's window to show what a check wants, keeping each screenshot in the
    output folder."""

    def __init__(self, program, out):
        self.program, self.out = program, out

    def wait_for(self, name, check, timeout=20):
        """Waits until check(client area) finds no problem; keeps the last screenshot as
        <name>.png and returns it."""
        deadline = time.monotonic() + timeout
        while True:
            self.program.wait_idle()
            shot = self.program.shot()
            problem = check(shot)
            if problem is None or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        write_png(os.path.join(self.out, name + ".png"), shot)
        if problem:
            raise Failure(f"{name}: {problem}")
        return shot

    def expect_view(self, name, expected):
        return self.wait_for(name, lambda shot: view_difference(shot, expected))

    def keep_window(self):
        """The window with the frame the window manager draws, as window.png."""
        path = os.path.join(self.out, "window.png")
        write_png(path, self.program.framed_shot())
        return path
