#!/usr/bin/python3
"""The window centred on the screen every time it starts, frame included, whenever the window
manager makes its frame known: ten starts, each checked to the pixel.

Usage: centring_test.py <program> <man.body> <output folder> [--starts N]
"""

import sys
import time

from harness import Failure, number_option, run_test, window

STARTS = 10


def centred_origin(desktop, program):
    """Where the client area lies when the frame is centred on the screen (which has no panel
    here, so the work area is all of it)."""
    left, right, top, bottom = desktop.frame_extents(program.window)
    (width, height), (screen_width, screen_height) = window.CLIENT_SIZE, desktop.size
    return ((screen_width - (width + left + right)) // 2 + left,
            (screen_height - (height + top + bottom)) // 2 + top)


def start_centred(test, timeout=5):
    """Starts the program and returns where its client area settles; fails unless centred."""
    program = test.program()
    try:
        program.start()
        deadline = time.monotonic() + timeout
        while True:
            origin = test.desktop.client_origin(program.window)
            wanted = centred_origin(test.desktop, program)
            if origin == wanted:
                return origin
            if time.monotonic() > deadline:
                raise Failure(f"client area at {origin}, centred at {wanted}")
            time.sleep(0.05)
    finally:
        program.stop()


def run(test):
    starts = number_option("--starts", STARTS)
    for start in range(starts):
        try:
            start_centred(test)
        except Failure as failure:
            raise Failure(f"start {start + 1} of {starts}: {failure}") from None
    return starts


if __name__ == "__main__":
    sys.exit(run_test(run, lambda starts: f": {starts} of {starts} starts centred"))
