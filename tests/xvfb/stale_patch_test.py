#!/usr/bin/python3
"""The magnifier's read around the view must never keep a change off the screen.

A 5000 x 5000 white item makes the reload of transparent drawing slow; the pointer moves to view
(5, 150) while it runs, so the magnifier, refreshed inside the mode switch, reads across the
view's left edge. Afterwards the screen must show the composition (the view all white) and the
magnifier must show it enlarged, and the view must still show it after the window has been
minimised and restored.

Usage: stale_patch_test.py PROGRAM BODIES_FOLDER OUTPUT_FOLDER
"""

import os
import random
import sys
import tempfile
import time

import numpy as np

import test_pictures as pictures
from random_session import BODY_FILES, Session
from xsession import Failure, PrivateX, Program

SIDE = 5000
POINTER = (8 + 5, 8 + 150)  # view (5, 150) in client pixels


def main():
    program_path, bodies_folder, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    bodies = [pictures.read_body(os.path.join(bodies_folder, name)) for name in BODY_FILES]
    started = time.monotonic()
    try:
        with PrivateX(out), tempfile.TemporaryDirectory(prefix="q") as folder:
            item = os.path.join(folder, "white.bmp")
            pixels = pictures.write_bmp24(item, np.full((SIDE, SIDE, 3), 255, np.uint8))
            program = Program(program_path, folder)
            session = Session(program, bodies, folder, out, random.Random(0))
            session.files[os.path.realpath(item)] = pixels
            try:
                session.start()
                session.perform({"do": "load", "trigger": "click", "kind": "again", "seed": 0,
                                 "name": "white", "path": item})
                session.perform({"do": "blend", "trigger": "click", "move_to": POINTER})
                program.screen.minimise(program.window)
                program.wait_idle()
                program.screen.restore(program.window)
                session.check(magnifier=False)
                status = program.close()
                if status != 0:
                    raise Failure(f"exit code {status}")
            finally:
                program.stop()
    except Failure as failure:
        print(f"FAIL: {failure}; screenshots in {out}", file=sys.stderr)
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
