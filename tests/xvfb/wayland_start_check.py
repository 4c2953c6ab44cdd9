#!/usr/bin/python3
"""Starts a program on a private headless sway as a Wayland session starts it (WAYLAND_DISPLAY
set, no DISPLAY, no QT_QPA_PLATFORM) and waits until its main window is on the compositor;
then ends it. Exit status 0 when the window came.

Usage: wayland_start_check.py PROGRAM LOG_FOLDER
"""

import os
import sys
import tempfile

from wayland_session import PrivateSway, WaylandProgram
from xsession import Failure


def main(program_path, log_folder):
    os.makedirs(log_folder, exist_ok=True)
    try:
        with PrivateSway(log_folder) as sway, tempfile.TemporaryDirectory() as runtime:
            os.environ.pop("QT_QPA_PLATFORM")
            os.environ["XDG_SESSION_TYPE"] = "wayland"
            program = WaylandProgram(program_path, runtime, sway=sway)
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
