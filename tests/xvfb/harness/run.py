"""Running a real-window test: its desktop started and ended around it, its folders, and one
line for its outcome."""

import os
import sys
import tempfile
import time

import test_pictures as pictures

from .desktop import Failure, chosen_desktop_kind, chosen_scale
from .program import Program
from .wayland import SwayDesktop
from .x11 import XDesktop

# Each kind of desktop by the name QUILLMERE_TEST_DESKTOP gives it.
DESKTOPS = {"x11": XDesktop, "wayland": SwayDesktop}


def open_desktop(log_folder):
    """The desktop the tests run on, at the scale QUILLMERE_TEST_SCALE gives, not yet started;
    its logs go to log_folder."""
    kind = chosen_desktop_kind()
    if kind not in DESKTOPS:
        raise Failure(f"no desktop of the kind {kind!r}; there are {sorted(DESKTOPS)}")
    return DESKTOPS[kind](log_folder, chosen_scale())


class TestRun:
    """What a test is given: its desktop, the program's path, the body image, its output folder
    and a temporary folder of its own."""

    def __init__(self, desktop, program_path, body, out, tmp):
        self.desktop, self.program_path, self.body = desktop, program_path, body
        self.out, self.tmp = out, tmp

    def program(self, *arguments, environment=None):
        """The program started with arguments on the desktop; start() waits for its window."""
        return Program(self.desktop, self.program_path, self.tmp, *arguments,
                       environment=environment)


def run_test(run, summary=lambda result: ""):
    """The exit status of a test with the command line's arguments (the program's path, the body
    file and the output folder) that runs run(TestRun) on a desktop of its own; passing, it
    prints its time and summary(what run returned)."""
    started = time.monotonic()
    program_path, body_file, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    try:
        with open_desktop(out) as desktop, tempfile.TemporaryDirectory() as tmp:
            result = run(TestRun(desktop, program_path, pictures.read_body(body_file), out, tmp))
    except Failure as failure:
        print(f"FAIL: {failure}\nscreenshots in {out}", file=sys.stderr)
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s{summary(result)}")
    return 0


def number_option(name, default):
    """The whole number after name on the command line (--runs 40, say), or default."""
    return int(sys.argv[sys.argv.index(name) + 1]) if name in sys.argv else default


def with_program(session):
    """A run for run_test that starts the program with no arguments, returns
    session(program, test) and stops the program whatever happened."""
    def run(test):
        program = test.program()
        try:
            return session(program, test)
        finally:
            program.stop()
    return run
