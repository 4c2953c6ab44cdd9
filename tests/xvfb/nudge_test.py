#!/usr/bin/python3
"""The item nudged from the keyboard in a real X window, and the marks of the saved area beside
the view: after a load, Ctrl+Right five times and Ctrl+Shift+Down once put the item at (5, 10) on
the screen and in the exported file, and the labels read as five clicks on the right arrow and
ten on the lower one make them read; a held key repeats.

Usage: nudge_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import sys
import time

import test_pictures as pictures
import view_model as vm
from harness import Screenshots, check_file, run_test, view_difference, window, with_program

RED = (255, 0, 0)
OFFSET = (5, 10)


def marks_difference(shot):
    """The first column past the saved area, above the view, and its first row, left of the
    view: a six-pixel red line each across the margin, touching the view, on the window's
    colour."""
    def at(x, y):
        return tuple(shot[y, x].tolist())

    background = at(4, 4)
    column, row = window.VIEW[0] + vm.BODY_WIDTH, window.VIEW[1] + vm.BODY_HEIGHT
    margin = window.VIEW[1]  # as wide left of the view as above it
    for along in range(margin):
        want = RED if along >= margin - 6 else background
        for x, y, expected in ((column, along, want), (column - 1, along, background),
                               (column + 1, along, background), (along, row, want),
                               (along, row - 1, background), (along, row + 1, background)):
            if at(x, y) != expected:
                return f"window ({x}, {y}) shows {at(x, y)}, expected {expected}"
    return None


def held_difference(views, shot):
    """The item moved left from OFFSET by some whole number of pixels, more than a press gives."""
    for steps in range(3, OFFSET[0] + 301):
        if view_difference(shot, views.view(offset=(OFFSET[0] - steps, OFFSET[1]))) is None:
            return None
    return "the item is not where a held Ctrl+Left would put it"


def labels(shot):
    left, top, width, height = window.LABELS
    return shot[top:top + height, left:left + width].copy()


def labels_difference(shot, expected):
    return None if (labels(shot) == expected).all() else "the labels read otherwise"


def run_session(program, test):
    item_file = os.path.join(test.tmp, "item.bmp")
    export_file = os.path.join(test.tmp, "out.bmp")
    views = vm.Views(test.body, pictures.write_bmp24(item_file, pictures.fitting_item_rgb()))
    screenshots = Screenshots(program, test.out)
    program.start()
    start = screenshots.wait_for("nudge-1-marks", marks_difference)
    at_zero = labels(start)

    program.load(item_file)
    screenshots.expect_view("nudge-2-loaded", views.view(offset=(0, 0)))

    program.key("ctrl+Right", 5)
    program.key("ctrl+shift+Down")
    nudged = views.view(offset=OFFSET)
    shot = screenshots.wait_for("nudge-3-nudged", lambda shot: view_difference(
        shot, nudged) or marks_difference(shot))
    by_keys = labels(shot)

    # The labels read as at the start once the keys bring the item back, and as after the keys
    # once the arrows take it there again.
    program.key("ctrl+Left", 5)
    program.key("ctrl+shift+Up")
    at_start = views.view(offset=(0, 0))
    screenshots.wait_for("nudge-4-back", lambda shot: view_difference(
        shot, at_start) or labels_difference(shot, at_zero))
    program.click_each(*window.ARROWS[(0, 1)], OFFSET[0])  # right arrow of UpX
    program.click_each(*window.ARROWS[(1, -1)], OFFSET[1])  # lower arrow of UpY
    screenshots.wait_for("nudge-5-arrows", lambda shot: view_difference(
        shot, nudged) or labels_difference(shot, by_keys))

    program.save(export_file)

    # Held down, the key repeats at the keyboard's rate, one pixel a repeat.
    program.key_down("ctrl")
    program.key_down("Left")
    time.sleep(1.5)
    program.key_up("Left")
    program.key_up("ctrl")
    screenshots.wait_for("nudge-6-held", lambda shot: held_difference(views, shot))
    program.close()
    check_file(export_file, views.export(OFFSET))
    return True


if __name__ == "__main__":
    sys.exit(run_test(with_program(run_session), lambda _: f"; screenshots in {sys.argv[3]}"))
