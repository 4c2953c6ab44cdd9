#!/usr/bin/python3
"""A whole session in a real Wayland window on a headless sway, driven only by a virtual pointer
and keyboard as a user does: load an item, move it with the arrows and with Ctrl+arrow keys,
look through the magnifier, drag from the view out of the window and back, export, fail to load
a broken file, close. Every step is checked on the compositor's pixels, the export against a
file computed here from the item alone.

Usage: wayland_session_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import sys
import time

import numpy as np

import test_pictures as pictures
import view_model as vm
from e2e_session_test import (CURSOR, LIME, VIEW, Screenshots, Views, check_export, click,
                              item_rgb, magnifier_difference, save)
from wayland_session import run_wayland_test

ERROR_TITLE = "Quillmere"
RIGHT_CLICKS, UP_CLICKS = 4, 2
# Then Ctrl+Right three times and Ctrl+Shift+Down once.
OFFSET = (RIGHT_CLICKS + 3, -UP_CLICKS + 10)
OUTSIDE = (-60, 120)  # beyond the window's left edge, in client pixels


def magnifier_beyond(shot, window_colour, cursor):
    """The magnifier around a cursor beyond the view's left edge: the window's pixels where the
    square lies inside the client area, the window's colour beyond it."""
    padded = np.empty((shot.shape[0] + 100, shot.shape[1] + 200, 3), np.uint8)
    padded[:] = window_colour
    padded[50:-50, 100:-100] = shot
    left, top = VIEW[0] + cursor[0] - 25 + 100, VIEW[1] + cursor[1] - 25 + 50
    expected = vm.magnified(padded[top:top + 50, left:left + 50])
    actual = shot[200:300, 358:458]
    if (actual == expected).all():
        return None
    y, x = (int(v[0]) for v in np.nonzero((actual != expected).any(axis=2)))
    return f"magnifier ({x}, {y}) shows {tuple(actual[y, x])}, expected {tuple(expected[y, x])}"


def run_session(program, body, out, tmp):
    item = pictures.write_bmp24(os.path.join(tmp, "item.bmp"), item_rgb())
    views = Views(body, item)
    export_file = os.path.join(tmp, "out.bmp")
    screenshots = Screenshots(program, out)
    program.start()
    start = screenshots.expect_view("w1-start", views.view())
    window_colour = tuple(start[4, 4].tolist())

    click(program, 415 + 24, 390 + 12)  # Load
    program.answer_file_dialog("Load picture from :", os.path.join(tmp, "item.bmp"))
    screenshots.expect_view("w2-loaded", views.view(offset=(0, 0)))

    click(program, 416 + 18, 363 + 10, RIGHT_CLICKS)  # right arrow of UpX
    click(program, 440 + 8, 363 + 5, UP_CLICKS)  # upper arrow of UpY
    screenshots.expect_view("w3-arrows", views.view(offset=(RIGHT_CLICKS, -UP_CLICKS)))
    program.key("ctrl+Right", 3)
    program.key("ctrl+shift+Down")
    moved = views.view(offset=OFFSET)
    screenshots.expect_view("w4-keys", moved)

    # The first move into a window only enters it.
    program.move(VIEW[0] + CURSOR[0] - 1, VIEW[1] + CURSOR[1])
    program.move(VIEW[0] + CURSOR[0], VIEW[1] + CURSOR[1])
    screenshots.wait_for("w5-magnifier", magnifier_difference)

    # A left press on the view holds it: out of the window the magnifier follows, with the
    # window's colour beyond its edge; back over the view the release completes a click.
    program.move(VIEW[0] + 200, VIEW[1] + 120)
    program.press()
    program.move(*OUTSIDE)
    beyond = (OUTSIDE[0] - VIEW[0], OUTSIDE[1] - VIEW[1])
    screenshots.wait_for("w6-dragged-out",
                         lambda shot: magnifier_beyond(shot, window_colour, beyond))
    program.move(VIEW[0] + 300, VIEW[1] + 100)
    program.release()
    screenshots.expect_view("w7-colour", views.view(LIME, OFFSET))
    time.sleep(0.5)  # a second click within the double-click time would not count
    click(program, VIEW[0] + 300, VIEW[1] + 101)
    screenshots.expect_view("w8-body", moved)

    save(program, export_file)
    check_export(export_file, views, OFFSET)

    broken = os.path.join(tmp, "broken.bmp")
    pictures.write_failing_file(broken, "short", np.random.default_rng(1))
    click(program, 415 + 24, 390 + 12)  # Load
    program.answer_file_dialog("Load picture from :", broken)
    program.close_message_box(ERROR_TITLE)
    screenshots.expect_view("w9-kept", moved)

    program.close()
    return True


if __name__ == "__main__":
    sys.exit(run_wayland_test(run_session, lambda _: f"; screenshots in {sys.argv[3]}"))
