#!/usr/bin/python3
"""The program asked for Wayland where no compositor answers starts on X instead of ending: with
QT_QPA_PLATFORM=wayland as a session may set it, and with only WAYLAND_DISPLAY set, as Qt's own
choice takes it. Each time its window shows on the X server and Alt+F4 ends it cleanly.

Usage: platform_fallback_test.py <program> <man.body> <output folder>
"""

import os
import sys

from e2e_session_test import run_test

from xsession import Program

CASES = [
    ("QT_QPA_PLATFORM=wayland", {"QT_QPA_PLATFORM": "wayland"}),
    ("WAYLAND_DISPLAY alone", {"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland"}),
]


def run(program_path, body, out, tmp):
    # A socket path that no compositor listens on.
    os.environ["WAYLAND_DISPLAY"] = os.path.join(tmp, "wayland-gone")
    for name, settings in CASES:
        saved = {key: os.environ.get(key) for key in settings}
        for key, value in settings.items():
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value
        program = Program(program_path, tmp)
        try:
            program.start()
            program.close()
        except Exception as failure:
            raise type(failure)(f"{name}: {failure}") from None
        finally:
            program.stop()
            for key, value in saved.items():
                if value is None:
                    os.environ.pop(key, None)
                else:
                    os.environ[key] = value
    return True


if __name__ == "__main__":
    sys.exit(run_test(run))
