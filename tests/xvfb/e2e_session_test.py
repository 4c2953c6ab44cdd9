#!/usr/bin/python3
"""A whole session in a real X window, driven only by the mouse and the keyboard as a user does:
load an item, move it, fade it, switch the drawing mode and the background, look through the
magnifier, export, close. Every step is checked on the screen's pixels, the export against a
file computed here from the item alone.

Usage: e2e_session_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import sys
import tempfile
import time

import numpy as np

import test_pictures as pictures
import view_model as vm
from xscreen import write_png
from xsession import Failure, PrivateX, Program

VIEW = (8, 8)  # client position of the view
MAGNIFIER = (358, 200)  # client position of the magnifier
LIME = (0, 255, 0)

ITEM_W, ITEM_H = 101, 80  # 303-byte rows: the reader must skip one padding byte a row
NEAR_BLACK, NEAR_WHITE = (3, 3, 3), (250, 250, 250)
# Blocks of item pixels at the edges of the two key ranges: (x, y, colour) with 4 x 4 pixels each.
KEY_EDGES = [(66, 40, (7, 7, 7)), (70, 40, (8, 7, 7)), (74, 40, (248, 255, 250)),
             (78, 40, (247, 255, 255))]
RIGHT_CLICKS, UP_CLICKS = 5, 3
CURSOR = (88, 64)  # over the head, the key blocks and the item's lower edge


def item_pixel(x, y):
    """The fixture item: a colour ramp far from both key ranges, a pure black border, a block of
    near-black and one of near-white over the body's head once the item is moved, and the key
    edges."""
    if x in (0, ITEM_W - 1) or y in (0, ITEM_H - 1):
        return vm.BLACK
    if 79 <= x < 87 and 62 <= y < 70:
        return NEAR_BLACK
    if 87 <= x < 93 and 62 <= y < 72:
        return NEAR_WHITE
    for left, top, colour in KEY_EDGES:
        if left <= x < left + 4 and top <= y < top + 4:
            return colour
    return (20 + 2 * x, 30 + 2 * y, 40 + (3 * x + 5 * y) % 180)


def item_rgb():
    return np.array([[item_pixel(x, y) for x in range(ITEM_W)] for y in range(ITEM_H)],
                    np.uint8)


class Views:
    """What the view shows: the body (or a plain colour) and the item at an offset, if placed,
    drawn by the drawing mode's rules."""

    def __init__(self, body, item):
        self.body, self.item, self.keyed = body, item, vm.apply_color_keys(item)

    def rect(self, offset):
        return offset[0], offset[1], offset[0] + ITEM_W, offset[1] + ITEM_H

    def view(self, background=None, offset=None, mode="blend", alpha=255):
        picture = self.body if background is None else vm.filled(background)
        colour = background or vm.BLACK
        if offset is None:
            return vm.compose_view(picture, colour)
        item = self.item if mode == "transparent" else self.keyed
        return vm.compose_view(picture, colour, item, self.rect(offset), mode, alpha)

    def export(self, offset):
        return vm.export_file(self.keyed, self.rect(offset), "blend")


def first_difference(actual, expected):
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


def view_difference(shot, expected):
    """The view, the magnifier square over it excepted, against expected."""
    actual = shot[VIEW[1]:VIEW[1] + vm.VIEW_HEIGHT, VIEW[0]:VIEW[0] + vm.VIEW_WIDTH]
    differ = (actual != expected).any(axis=2)
    differ[192:292, 350:450] = False
    if not differ.any():
        return None
    y, x = (int(v[0]) for v in np.nonzero(differ))
    return f"view ({x}, {y}) shows {tuple(actual[y, x])}, expected {tuple(expected[y, x])}"


def magnifier_difference(shot, cursor=CURSOR):
    """The magnifier shows the 50 x 50 view pixels around the cursor, each as a 2 x 2 block, the
    cursor's pixel at (50, 50), inside a grey frame."""
    left, top = VIEW[0] + cursor[0] - 25, VIEW[1] + cursor[1] - 25
    expected = vm.magnified(shot[top:top + 50, left:left + 50])
    actual = shot[MAGNIFIER[1]:MAGNIFIER[1] + 100, MAGNIFIER[0]:MAGNIFIER[0] + 100]
    differ = (actual != expected).any(axis=2)
    if not differ.any():
        return None
    y, x = (int(v[0]) for v in np.nonzero(differ))
    return f"magnifier ({x}, {y}) shows {tuple(actual[y, x])}, expected {tuple(expected[y, x])}"


class Screenshots:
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
        screen, window = self.program.screen, self.program.window
        left, right, top, bottom = screen.frame_extents(window)
        picture = screen.read(self.program.left - left, self.program.top - top,
                              471 + left + right, 423 + top + bottom)
        path = os.path.join(self.out, "window.png")
        write_png(path, picture)
        return path


def click(program, x, y, times=1):
    """Clicks, each once the program has taken the one before; an arrow counts each press of a
    double click, so quick presses are fine there."""
    program.move(x, y)
    for _ in range(times):
        program.screen.click()
        program.wait_idle()


def save(program, path):
    """Exports through Save and its dialog; returns once the file is written."""
    click(program, 365 + 22, 390 + 12)
    program.answer_file_dialog("Save pisture to :", path)
    program.wait_idle()


def check_export(path, views, offset):
    """The file written holds the item alone at offset."""
    if not os.path.exists(path):
        raise Failure(f"no file {path} written")
    difference = first_difference(open(path, "rb").read(), views.export(offset))
    if difference:
        raise Failure(f"export: {difference}")


def run_session(program, body, out, tmp):
    item = pictures.write_bmp24(os.path.join(tmp, "item.bmp"), item_rgb())
    views = Views(body, item)
    export_file = os.path.join(tmp, "fitted", "out.bmp")
    os.mkdir(os.path.dirname(export_file))
    screenshots = Screenshots(program, out)
    program.start()
    screenshots.expect_view("1-start", views.view())

    click(program, 415 + 24, 390 + 12)  # Load
    program.answer_file_dialog("Load picture from :", os.path.join(tmp, "item.bmp"))
    screenshots.expect_view("2-loaded", views.view(offset=(0, 0)))

    click(program, 416 + 18, 363 + 10, RIGHT_CLICKS)  # right arrow of UpX
    click(program, 440 + 8, 363 + 5, UP_CLICKS)  # upper arrow of UpY
    offset = (RIGHT_CLICKS, -UP_CLICKS)
    screenshots.expect_view("3-moved", views.view(offset=offset))

    program.move(VIEW[0] + CURSOR[0], VIEW[1] + CURSOR[1])
    screenshots.wait_for("4-magnifier", magnifier_difference)
    window_png = screenshots.keep_window()

    # Focus the transparency bar by a click, then step it by keys.
    click(program, 8 + 250, 308 + 20)
    program.key("Home")
    program.key("Right")
    screenshots.expect_view("5-faded-1", views.view(offset=offset, alpha=254))
    program.key("End")
    screenshots.expect_view("5-faded-255", views.view(offset=offset, alpha=0))
    program.key("Left", 127)
    faded = views.view(offset=offset, alpha=127)
    screenshots.expect_view("5-faded-128", faded)

    click(program, 175 + 37, 390 + 12)  # Blend
    screenshots.expect_view("6-transparent", views.view(offset=offset, mode="transparent"))
    click(program, 175 + 37, 390 + 12)
    screenshots.expect_view("6-blend", faded)

    click(program, VIEW[0] + 300, VIEW[1] + 100)
    screenshots.expect_view("7-colour", views.view(LIME, offset, alpha=127))
    time.sleep(0.5)  # a second click within the double-click time would not count
    click(program, VIEW[0] + 300, VIEW[1] + 101)
    screenshots.expect_view("7-body", faded)

    save(program, export_file)
    screenshots.expect_view("8-saved", faded)

    program.close()
    check_export(export_file, views, offset)
    return window_png


def with_program(session):
    """A run for run_in_x that starts the program, returns session(program, body, output folder,
    temporary folder) and stops the program whatever happened."""
    def run(program_path, body, out, tmp):
        program = Program(program_path, tmp)
        try:
            return session(program, body, out, tmp)
        finally:
            program.stop()
    return run


def run_in_x(run):
    """Runs run(program, body, output folder, temporary folder) on a private X server with the
    command line's arguments: the program's path, the body file and the output folder; returns
    what it returned, or None after a failure."""
    program_path, body_file, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    try:
        with PrivateX(out), tempfile.TemporaryDirectory() as tmp:
            return run(program_path, pictures.read_body(body_file), out, tmp)
    except Failure as failure:
        print(f"FAIL: {failure}\nscreenshots in {out}", file=sys.stderr)
        return None


def run_test(run, summary=lambda result: ""):
    """The exit status of a test that runs run in X (see run_in_x); passing, it prints its time
    and summary(what run returned)."""
    started = time.monotonic()
    result = run_in_x(run)
    if result is None:
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s{summary(result)}")
    return 0


if __name__ == "__main__":
    sys.exit(run_test(with_program(run_session),
                      lambda window_png: f"; screenshots in {sys.argv[3]}, the window alone "
                                         f"in {window_png}"))
