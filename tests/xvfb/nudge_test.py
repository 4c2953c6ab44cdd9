#!/usr/bin/env python3
"""The item nudged from the keyboard in a real X window, and the marks of the saved area beside
the view: after a load, Ctrl+Right five times and Ctrl+Shift+Down once put the item at (5, 10) on
the screen and in the exported file, and the labels read as five clicks on the right arrow and
ten on the lower one make them read; a held key repeats.

Usage: nudge_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import sys
import time

from e2e_session_test import (VIEW, Failure, Screen, Session, check_export, expected_view,
                              read_body, run_in_x, write_bmp24)

RED = (255, 0, 0)
BODY_W, BODY_H = 260, 237
OFFSET = (5, 10)
LABELS = (365, 360, 48, 29)  # client left, top, width, height of "X: …" and "Y: …"


def marks_difference(session, shot):
    """The first column past the saved area, above the view, and its first row, left of the
    view: a six-pixel red line each across the margin, touching the view, on the window's
    colour."""
    def at(x, y):
        return shot.pixel(session.left + x, session.top + y)

    background = at(4, 4)
    column, row = VIEW[0] + BODY_W, VIEW[1] + BODY_H
    for along in range(VIEW[1]):
        want = RED if along >= VIEW[1] - 6 else background
        for x, y, expected in ((column, along, want), (column - 1, along, background),
                               (column + 1, along, background), (along, row, want),
                               (along, row - 1, background), (along, row + 1, background)):
            if at(x, y) != expected:
                return f"window ({x}, {y}) shows {at(x, y)}, expected {expected}"
    return None


def held_difference(session, body, shot):
    """The item moved left from OFFSET by some whole number of pixels, more than a press gives."""
    for steps in range(3, OFFSET[0] + 301):
        offset = (OFFSET[0] - steps, OFFSET[1])
        if session.view_difference(shot, expected_view(body, offset=offset)) is None:
            return None
    return "the item is not where a held Ctrl+Left would put it"


def labels(session, shot):
    left, top, width, height = LABELS
    return [[shot.pixel(session.left + left + x, session.top + top + y) for x in range(width)]
            for y in range(height)]


def labels_difference(session, shot, expected):
    return None if labels(session, shot) == expected else "the labels read otherwise"


def run(program, body_file, out, tmp):
    body = read_body(body_file)
    item_file = os.path.join(tmp, "item.bmp")
    export_file = os.path.join(tmp, "out.bmp")
    write_bmp24(item_file)
    os.environ.setdefault("XDG_RUNTIME_DIR", tmp)
    session = Session(program, Screen(out))
    try:
        session.find_window()
        start = session.wait_for("nudge-1-marks", lambda shot: marks_difference(session, shot))
        at_zero = labels(session, start)

        session.click(415 + 24, 390 + 12)  # Load
        session.dialog("Load picture from :", item_file)
        session.expect_view("nudge-2-loaded", expected_view(body, offset=(0, 0)))

        session.keys("ctrl+Right", repeat=5)
        session.keys("ctrl+shift+Down")
        nudged = expected_view(body, offset=OFFSET)
        shot = session.wait_for("nudge-3-nudged", lambda shot: session.view_difference(
            shot, nudged) or marks_difference(session, shot))
        by_keys = labels(session, shot)

        # The labels read as at the start once the keys bring the item back, and as after the
        # keys once the arrows take it there again.
        session.keys("ctrl+Left", repeat=5)
        session.keys("ctrl+shift+Up")
        at_start = expected_view(body, offset=(0, 0))
        session.wait_for("nudge-4-back", lambda shot: session.view_difference(
            shot, at_start) or labels_difference(session, shot, at_zero))
        session.click(416 + 18, 363 + 10, OFFSET[0])  # right arrow of UpX
        session.click(440 + 8, 363 + 16, OFFSET[1])  # lower arrow of UpY
        session.wait_for("nudge-5-arrows", lambda shot: session.view_difference(
            shot, nudged) or labels_difference(session, shot, by_keys))

        session.save(export_file)

        # Held down, the key repeats at the keyboard's rate, one pixel a repeat.
        session.xdo("keydown", "ctrl+Left")
        time.sleep(1.5)
        session.xdo("keyup", "ctrl+Left")
        session.wait_for("nudge-6-held", lambda shot: held_difference(session, body, shot))
        session.close()
    finally:
        session.kill()
    check_export(export_file, OFFSET)
    return True


def main():
    started = time.monotonic()
    if run_in_x(run) is None:
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s; screenshots in {sys.argv[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
