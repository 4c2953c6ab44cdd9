#!/usr/bin/python3
"""A PNG item with alpha in a real X window: loaded through the Load dialog it shows over the
body by its own alpha, its near-black and near-white pixels keyed out; moved from the keyboard
and saved in transparent mode and in blend mode, the files hold the item on black, each pixel as
the test computes it from the pixels it wrote.

Usage: png_item_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import sys

import numpy as np

import test_pictures as pictures
import view_model as vm
from harness import Screenshots, check_file, run_test, window, with_program

OFFSET = (7, 10)


def alpha_item():
    """90 x 70 pixels: a colour ramp under an alpha ramp from 0 to 255, opaque key colours and
    key colours half transparent, colours behind alpha 0, and fully transparent black."""
    height, width = 70, 90
    y, x = np.mgrid[0:height, 0:width]
    rgba = np.empty((height, width, 4), np.uint8)
    rgba[:, :, 0] = 40 + x * 2
    rgba[:, :, 1] = 200 - y * 2
    rgba[:, :, 2] = (x * 7 + y * 3) % 200 + 20
    rgba[:, :, 3] = np.clip(x * 3, 0, 255)
    for column, colour in enumerate(pictures.KEY_EDGE_COLOURS):
        rgba[50:56, 10 * column:10 * column + 5] = (*colour, 255)
        rgba[56:62, 10 * column:10 * column + 5] = (*colour, 128)
    rgba[62:66, :] = (0, 0, 0, 0)
    rgba[66:, :, 3] = 0  # colours that only transparent drawing shows
    return rgba


def run_session(program, test):
    item_file = os.path.join(test.tmp, "item.png")
    views = vm.Views(test.body, pictures.write_png32(item_file, alpha_item()))
    screenshots = Screenshots(program, test.out)
    program.start()
    program.load(item_file)
    screenshots.expect_view("png-1-loaded", views.view(offset=(0, 0)))

    program.key("ctrl+Right", OFFSET[0])
    program.key("ctrl+shift+Down")
    screenshots.expect_view("png-2-moved", views.view(offset=OFFSET))

    # Transparent drawing reads the file again: every pixel but fully transparent black.
    program.click_each(*window.BUTTONS["btnBlend"], 1)
    screenshots.expect_view("png-3-transparent", views.view(offset=OFFSET, mode="transparent"))
    transparent_file = os.path.join(test.tmp, "transparent.bmp")
    program.save(transparent_file)
    check_file(transparent_file, vm.export_file(views.item, views.rect(OFFSET), "transparent"))

    program.click_each(*window.BUTTONS["btnBlend"], 1)
    screenshots.expect_view("png-4-blend", views.view(offset=OFFSET))
    blend_file = os.path.join(test.tmp, "blend.bmp")
    program.save(blend_file)
    check_file(blend_file, views.export(OFFSET))
    program.close()
    return True


if __name__ == "__main__":
    sys.exit(run_test(with_program(run_session), lambda _: f"; screenshots in {sys.argv[3]}"))
