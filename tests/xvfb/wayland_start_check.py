#!/usr/bin/python3
"""Starts a program on a private headless sway as a Wayland session starts it (WAYLAND_DISPLAY
set, no DISPLAY, no QT_QPA_PLATFORM) and waits until its main window is on the compositor;
then ends it. Exit status 0 when the window came.

Usage: wayland_start_check.py PROGRAM LOG_FOLDER
"""

import os
import sys
import tempfile

from harness import Failure, Program
from harness.wayland import SwayDesktop


def main(program_path, log_folder):
    os.makedirs(log_folder, exist_ok=True)
    try:
        with SwayDesktop(log_folder) as desktop, tempfile.TemporaryDirectory() as runtime:
            program = Program(desktop, program_path, runtime,
                              environment={"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland"})
            try:
                program.wait_window(program.caption, 30)
            finally:
                program.stop()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
