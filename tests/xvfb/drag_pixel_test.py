#!/usr/bin/python3
"""A middle-button drag on a high-density screen, in a real window: the item moves by the view
pixels between the one drawn under the pointer at the press and the one drawn under it at the
release, whichever device pixel of each the pointer is on. Pressed on the last device pixel of
view pixel (20, 30) and released on the first of (27, 27), the item moves 7 right and 3 up, and
Save writes it there.

Usage: drag_pixel_test.py <program> <man.body> <output folder>, on the harness's desktop at its
scale (QUILLMERE_TEST_DESKTOP, QUILLMERE_TEST_SCALE, a whole number).
"""

import os
import sys

import test_pictures as pictures
import view_model as vm
from harness import check_file, run_test, window
from pointer_pixel_test import DevicePixels

PRESSED, RELEASED = (20, 30), (27, 27)


def run_drag(test):
    item_file = os.path.join(test.tmp, "item.bmp")
    export_file = os.path.join(test.tmp, "out.bmp")
    views = vm.Views(test.body, pictures.write_bmp24(item_file, pictures.fitting_item_rgb()))
    program = test.program(item_file)
    try:
        program.start()
        program.wait_idle()
        device = DevicePixels(program)

        def first(view_x, view_y):
            return device.of(window.VIEW[0] + view_x), device.of(window.VIEW[1] + view_y)

        last = [edge - 1 for edge in first(PRESSED[0] + 1, PRESSED[1] + 1)]
        device.move(*last)
        program.press(2)
        device.move(*first(24, 28))
        device.move(*first(*RELEASED))
        program.release(2)
        program.wait_idle()
        # The keys, since the buttons' places are not the window's pixels at this scale.
        program.key("ctrl+s")
        program.answer_file_dialog(window.SAVE_TITLE, export_file)
        program.wait_idle()
        program.close()
        check_file(export_file, views.export((RELEASED[0] - PRESSED[0],
                                              RELEASED[1] - PRESSED[1])))
        return device.scale
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(run_test(run_drag, lambda scale: f" at scale {scale:g}"))
