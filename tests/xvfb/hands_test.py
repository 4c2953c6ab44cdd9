#!/usr/bin/python3
"""The desktop's keys and the middle mouse button in a real X window: Ctrl+O and Ctrl+S open the
Load and Save dialogs whichever control has the focus; a drag with the middle button of 7 pixels
right and 3 up leaves the labels, the screen and the exported file as 7 clicks on the right arrow
and 3 on the upper one leave them; Ctrl+Z then puts the item back at (0, 0) and Ctrl+Shift+Z
brings it again; Ctrl+Q ends the program.

Usage: hands_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import subprocess
import sys

import test_pictures as pictures
import view_model as vm
from harness import (Failure, Screenshots, check_file, run_test, view_difference, window,
                     with_program)

DRAGGED = (7, -3)
# After a load, with a body shown and blend drawing, Tab goes round these seven in this order.
TAB_CYCLE = ["Load", "Save", "the track bar", "the body button", "the zoom bar", "Blend",
             "the colour list"]


def labels(shot):
    left, top, width, height = window.LABELS
    return shot[top:top + height, left:left + width].copy()


def open_and_cancel(program, key, title, focus):
    program.key(key)
    try:
        program.answer_file_dialog(title, None, timeout=5)
    except Failure as failure:
        raise Failure(f"{key} with the focus on {focus}: {failure}") from None


def middle_drag(program, start, path):
    """Presses the middle button on a view point, moves the pointer along the extents in path
    and releases it at the last."""
    view_x, view_y = window.VIEW
    program.move(view_x + start[0], view_y + start[1])
    program.press(2)
    for dx, dy in path:
        program.wait_idle()
        program.move(view_x + start[0] + dx, view_y + start[1] + dy)
    program.wait_idle()
    program.release(2)


def run_session(program, test):
    item_file = os.path.join(test.tmp, "item.bmp")
    dragged_file = os.path.join(test.tmp, "dragged.bmp")
    clicked_file = os.path.join(test.tmp, "clicked.bmp")
    views = vm.Views(test.body, pictures.write_bmp24(item_file, pictures.fitting_item_rgb()))
    screenshots = Screenshots(program, test.out)
    program.start()
    at_zero = labels(screenshots.expect_view("hands-1-start", views.view()))

    # Load has the focus at first.
    program.key("ctrl+o")
    program.answer_file_dialog(window.LOAD_TITLE, item_file)
    screenshots.expect_view("hands-2-loaded", views.view(offset=(0, 0)))
    for focus in TAB_CYCLE:
        open_and_cancel(program, "ctrl+o", window.LOAD_TITLE, focus)
        open_and_cancel(program, "ctrl+s", window.SAVE_TITLE, focus)
        program.key("Tab")
    screenshots.expect_view("hands-3-dialogs-cancelled", views.view(offset=(0, 0)))

    # The pointer goes there in a few moves, one of them beyond the target and back.
    middle_drag(program, (100, 100), [(2, 0), (5, -1), (9, -4), DRAGGED])
    dragged = views.view(offset=DRAGGED)
    by_drag = labels(screenshots.expect_view("hands-4-dragged", dragged))
    program.save(dragged_file)

    program.key("ctrl+z")
    screenshots.wait_for("hands-5-undone", lambda shot: view_difference(
        shot, views.view(offset=(0, 0))) or (None if (labels(shot) == at_zero).all()
                                             else "the labels do not read X: 0, Y: 0"))
    program.key("ctrl+shift+z")
    screenshots.expect_view("hands-6-redone", dragged)
    program.key("ctrl+z")
    screenshots.expect_view("hands-7-undone-again", views.view(offset=(0, 0)))

    program.click_each(*window.ARROWS[(0, 1)], DRAGGED[0])  # right arrow of UpX
    program.click_each(*window.ARROWS[(1, 1)], -DRAGGED[1])  # upper arrow of UpY
    screenshots.wait_for("hands-8-arrows", lambda shot: view_difference(shot, dragged) or (
        None if (labels(shot) == by_drag).all() else "the labels read otherwise than after "
                                                    "the drag"))
    program.save(clicked_file)

    program.key("ctrl+q")
    try:
        status = program.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("still running 10 s after Ctrl+Q") from None
    if status != 0:
        raise Failure(f"exit code {status} after Ctrl+Q")
    for path in (dragged_file, clicked_file):
        check_file(path, views.export(DRAGGED))
    return True


if __name__ == "__main__":
    sys.exit(run_test(with_program(run_session), lambda _: f"; screenshots in {sys.argv[3]}"))
