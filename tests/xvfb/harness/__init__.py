"""The real-window tests' harness: the program on a desktop of its own (Xvfb with a window
manager unless QUILLMERE_TEST_DESKTOP names another kind), read from the screen and driven by
the pointer and the keyboard as a user drives it."""

from . import window
from .compare import (Screenshots, check_file, describe, file_difference, magnifier_difference,
                      magnifier_on, view_difference, view_on, write_png)
from .desktop import Desktop, Failure
from .program import Program
from .run import DESKTOPS, TestRun, number_option, open_desktop, run_test, with_program
from .session import Difference, Session
