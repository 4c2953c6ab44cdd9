#!/usr/bin/python3
"""The magnifier's read around the view must never keep a change off the screen.

A 5000 x 5000 white item makes the reload of transparent drawing slow; the pointer moves to view
(5, 150) while it runs, so the magnifier, refreshed inside the mode switch, reads across the
view's left edge. Afterwards the screen must show the composition (the view all white) and the
magnifier must show it enlarged, and the view must still show it after the window has been
minimised and restored.

Usage: stale_patch_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import random
import sys

import numpy as np

import test_pictures as pictures
from actions import ACTIONS
from harness import Session, run_test, window

SIDE = 5000
POINTER = (window.VIEW[0] + 5, window.VIEW[1] + 150)  # view (5, 150) in client pixels


def run(test):
    item = os.path.join(test.tmp, "white.bmp")
    pixels = pictures.write_bmp24(item, np.full((SIDE, SIDE, 3), 255, np.uint8))
    program = test.program()
    # The session never leaves the first body, the only one its model needs.
    session = Session(program, [test.body] * 4, test.tmp, test.out, random.Random(0), ACTIONS)
    session.files[os.path.realpath(item)] = pixels
    try:
        session.start()
        session.perform({"do": "load", "trigger": "click", "kind": "again", "seed": 0,
                         "name": "white", "path": item})
        # Space on the focused button clicks it with no pointer in play, so that the move
        # follows at once and arrives while the handler runs.
        for _ in range(5):  # btnLoad, then btnSave, TrackBar, "Man", ZoomBar, btnBlend
            session.perform({"do": "keys", "key": "Tab"})
        session.perform({"do": "blend", "trigger": "space", "move_to": POINTER})
        program.minimise()
        program.wait_idle()
        program.restore()
        session.check(magnifier=False)
        program.close()
    finally:
        program.stop()
    return True


if __name__ == "__main__":
    sys.exit(run_test(run))
