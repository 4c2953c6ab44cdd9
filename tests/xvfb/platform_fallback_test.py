#!/usr/bin/python3
"""The program asked for Wayland where no compositor answers starts on X instead of ending: with
QT_QPA_PLATFORM=wayland as a session may set it, and with only WAYLAND_DISPLAY set, as Qt's own
choice takes it. Each time its window shows on the X desktop and Alt+F4 ends it cleanly.

Usage: platform_fallback_test.py <program> <man.body> <output folder>
"""

import os
import sys

from harness import Failure, run_test

CASES = [
    ("QT_QPA_PLATFORM=wayland", {"QT_QPA_PLATFORM": "wayland"}),
    ("WAYLAND_DISPLAY alone", {"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland"}),
]


def run(test):
    # A socket that no compositor listens on.
    gone = {"WAYLAND_DISPLAY": os.path.join(test.tmp, "wayland-gone")}
    for name, settings in CASES:
        program = test.program(environment={**gone, **settings})
        try:
            program.start()
            program.close()
        except Failure as failure:
            raise Failure(f"{name}: {failure}") from None
        finally:
            program.stop()
    return len(CASES)


if __name__ == "__main__":
    sys.exit(run_test(run))
