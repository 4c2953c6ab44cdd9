#!/usr/bin/env python3
"""The item nudged from the keyboard in a real X window, and the marks of the saved area beside
the view: after a load, Ctrl+Right five times and Ctrl+Shift+Down once put the item at (5, 10) on
the screen and in the exported file, and the labels read as five clicks on the right arrow and
ten on the lower one make them read.

Usage: nudge_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import sys
import time

from e2e_session_test import (VIEW, Failure, Screen, Session, expected_export, expected_view,
                              first_difference, read_body, run_in_x, write_bmp24)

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


def labels(session, shot):
    left, top, width, height = LABELS
    return [[shot.pixel(session.left + left + x, session.top + top + y) for x in range(width)]
            for y in range(height)]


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
        nudged = session.expect_view("nudge-3-nudged", expected_view(body, offset=OFFSET))
        if marks_difference(session, nudged):
            raise Failure(f"nudge-3-nudged: {marks_difference(session, nudged)}")
        by_keys = labels(session, nudged)

        session.keys("ctrl+Left", repeat=5)
        session.keys("ctrl+shift+Up")
        back = session.expect_view("nudge-4-back", expected_view(body, offset=(0, 0)))
        if labels(session, back) != at_zero:
            raise Failure("nudge-4-back: the labels do not read as at the start")
        session.click(416 + 18, 363 + 10, OFFSET[0])  # right arrow of UpX
        session.click(440 + 8, 363 + 16, OFFSET[1])  # lower arrow of UpY
        by_arrows = session.expect_view("nudge-5-arrows", expected_view(body, offset=OFFSET))
        if labels(session, by_arrows) != by_keys:
            raise Failure("nudge-5-arrows: the labels read otherwise than after the keys")

        session.click(365 + 22, 390 + 12)  # Save
        session.dialog("Save pisture to :", export_file, replace=True)
        deadline = time.monotonic() + 20
        while (not os.path.exists(export_file) or os.path.getsize(export_file) < 246534) and \
                time.monotonic() < deadline:
            time.sleep(0.1)
        status = session.close()
        if status != 0:
            raise Failure(f"exit code {status}")
    finally:
        if session.app.poll() is None:
            session.app.kill()
            session.app.wait()

    if not os.path.exists(export_file):
        raise Failure(f"no file {export_file} written")
    difference = first_difference(open(export_file, "rb").read(), expected_export(OFFSET))
    if difference:
        raise Failure(f"export: {difference}")
    return True


def main():
    started = time.monotonic()
    if run_in_x(run) is None:
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s; screenshots in {sys.argv[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
