#!/usr/bin/python3
"""A whole session in a real window, driven only by the mouse and the keyboard as a user does:
the window centred on the screen (where the program places it), load an item, move it with the
arrows and with Ctrl+arrow keys, look through the magnifier, drag from the view out of the window
and back, fade the item, switch the drawing mode and the background, export, fail to load a
broken file, load a half transparent one, close. Every step is checked on the screen's pixels,
the export against a file computed here from the item alone. It runs on the harness's desktop,
X or Wayland.

Usage: e2e_session_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import sys
import time

import numpy as np

import test_pictures as pictures
import view_model as vm
from harness import (Failure, Screenshots, check_file, describe, magnifier_difference,
                     magnifier_on, run_test, window, with_program)

LIME = (0, 255, 0)
RIGHT_CLICKS, UP_CLICKS = 5, 3
# Then Ctrl+Right twice and Ctrl+Shift+Down once.
OFFSET = (RIGHT_CLICKS + 2, -UP_CLICKS + 10)
OUTSIDE = (-60, 120)  # beyond the window's left edge, in client pixels
CURSOR = (88, 64)  # over the head, the item's key blocks and its lower edge once moved
# How far the client area's centre may lie from the screen's: half the title bar.
CENTRING_SLACK = (12, 16)


def magnified_view_difference(shot):
    """The magnifier shows the 50 x 50 view pixels around the cursor, each as a 2 x 2 block, the
    cursor's pixel at (50, 50), inside a grey frame."""
    left, top = window.VIEW[0] + CURSOR[0] - 25, window.VIEW[1] + CURSOR[1] - 25
    return magnifier_difference(shot, vm.magnified(shot[top:top + 50, left:left + 50]))


def magnifier_beyond(shot, window_colour, cursor):
    """The magnifier around a cursor beyond the view's left edge: the window's pixels where the
    square lies inside the client area, the window's colour beyond it."""
    padded = np.empty((shot.shape[0] + 100, shot.shape[1] + 200, 3), np.uint8)
    padded[:] = window_colour
    padded[50:-50, 100:-100] = shot
    left, top = window.VIEW[0] + cursor[0] - 25 + 100, window.VIEW[1] + cursor[1] - 25 + 50
    expected = vm.magnified(padded[top:top + 50, left:left + 50])
    actual = magnifier_on(shot)
    differ = (actual != expected).any(axis=2)
    return describe("magnifier", differ, actual, expected) if differ.any() else None


def check_centred(program, timeout=5):
    """Centred on the screen when first shown. The window manager may place the frame after the
    window is found, so its place is read again for a while before it counts as wrong."""
    deadline = time.monotonic() + timeout
    while True:
        dx, dy = program.centre_offset()
        if abs(dx) <= CENTRING_SLACK[0] and abs(dy) <= CENTRING_SLACK[1]:
            return
        if time.monotonic() > deadline:
            raise Failure(f"window not centred: its centre lies ({dx}, {dy}) from the screen's")
        time.sleep(0.1)


def run_session(program, test):
    item_file = os.path.join(test.tmp, "item.bmp")
    views = vm.Views(test.body, pictures.write_bmp24(item_file, pictures.fitting_item_rgb()))
    export_file = os.path.join(test.tmp, "fitted", "out.bmp")
    os.mkdir(os.path.dirname(export_file))
    screenshots = Screenshots(program, test.out)
    program.start()
    if test.desktop.program_places_windows:
        check_centred(program)
    start = screenshots.expect_view("1-start", views.view())
    window_colour = tuple(start[4, 4].tolist())

    program.load(item_file)
    screenshots.expect_view("2-loaded", views.view(offset=(0, 0)))

    program.click_each(*window.ARROWS[(0, 1)], RIGHT_CLICKS)
    program.click_each(*window.ARROWS[(1, 1)], UP_CLICKS)
    screenshots.expect_view("3-moved", views.view(offset=(RIGHT_CLICKS, -UP_CLICKS)))
    program.key("ctrl+Right", 2)
    program.key("ctrl+shift+Down")
    offset = OFFSET
    screenshots.expect_view("3-keys", views.view(offset=offset))

    program.move(window.VIEW[0] + CURSOR[0], window.VIEW[1] + CURSOR[1])
    screenshots.wait_for("4-magnifier", magnified_view_difference)
    window_png = screenshots.keep_window()

    # A left press on the view holds it: out of the window the magnifier follows, the window's
    # colour beyond its edge; back over the view the release completes a click.
    program.move(window.VIEW[0] + 200, window.VIEW[1] + 120)
    program.press()
    program.move(*OUTSIDE)
    beyond = (OUTSIDE[0] - window.VIEW[0], OUTSIDE[1] - window.VIEW[1])
    screenshots.wait_for("4-dragged-out",
                         lambda shot: magnifier_beyond(shot, window_colour, beyond))
    program.move(window.VIEW[0] + 300, window.VIEW[1] + 100)
    program.release()
    screenshots.expect_view("4-dragged-back", views.view(LIME, offset))
    time.sleep(0.5)  # a second click within the double-click time would not count
    program.click_each(window.VIEW[0] + 300, window.VIEW[1] + 101, 1)
    screenshots.expect_view("4-body", views.view(offset=offset))

    # Focus the transparency bar by a click, then step it by keys.
    program.click_each(258, window.TRACK_BAR_Y, 1)
    program.key("Home")
    program.key("Right")
    screenshots.expect_view("5-faded-1", views.view(offset=offset, alpha=254))
    program.key("End")
    screenshots.expect_view("5-faded-255", views.view(offset=offset, alpha=0))
    program.key("Left", 127)
    faded = views.view(offset=offset, alpha=127)
    screenshots.expect_view("5-faded-128", faded)

    program.click_each(*window.BUTTONS["btnBlend"], 1)
    screenshots.expect_view("6-transparent", views.view(offset=offset, mode="transparent"))
    program.click_each(*window.BUTTONS["btnBlend"], 1)
    screenshots.expect_view("6-blend", faded)

    program.click_each(window.VIEW[0] + 300, window.VIEW[1] + 100, 1)
    screenshots.expect_view("7-colour", views.view(LIME, offset, alpha=127))
    time.sleep(0.5)  # a second click within the double-click time would not count
    program.click_each(window.VIEW[0] + 300, window.VIEW[1] + 101, 1)
    screenshots.expect_view("7-body", faded)

    program.save(export_file)
    screenshots.expect_view("8-saved", faded)

    # A file that fails to load: the error box, and the item stays.
    broken = os.path.join(test.tmp, "broken.bmp")
    pictures.write_failing_file(broken, "short", np.random.default_rng(1))
    program.load(broken)
    program.close_message_box(window.ERROR_TITLE)
    screenshots.expect_view("9-kept", faded)

    # A 32-bit item, half transparent: the view shows it blended over the body, and nothing of
    # whatever lies behind the window.
    rgb = pictures.fitting_item_rgb()
    translucent = os.path.join(test.tmp, "translucent.bmp")
    rgba = np.concatenate([rgb, np.full(rgb.shape[:2] + (1,), 128, np.uint8)], axis=2)
    pictures.write_bmp32(translucent, rgba)
    program.load(translucent)
    screenshots.expect_view("10-translucent", vm.Views(test.body, rgba).view(offset=(0, 0)))

    program.close()
    check_file(export_file, views.export(offset))
    return window_png


if __name__ == "__main__":
    sys.exit(run_test(with_program(run_session),
                      lambda window_png: f"; screenshots in {sys.argv[3]}, the window alone "
                                         f"in {window_png}"))
