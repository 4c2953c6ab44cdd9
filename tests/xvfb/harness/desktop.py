"""The desktop a real-window test shows the program on, behind one small interface: start the
program there, read the screen, move and press the pointer, press keys, and find the program's
windows. A display server of another kind stands in for the X one by implementing it; the tests
only ever speak to a Program over a Desktop."""

import ctypes
import os
import signal
import subprocess


class Failure(Exception):
    """What a test saw go wrong, said as the user would meet it."""


def end_with_test():
    """Run in each child before it starts: the child is told to end when the test ends, however
    the test ends."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGTERM)


class Desktop:
    """A private display server with a window manager, started on entering and ended on leaving
    a with block. Positions are the screen's pixels, (0, 0) at its top-left corner."""

    size = (1024, 768)
    # The screen's scale: device pixels to a pixel of the program's window.
    scale = 1
    # Device pixels along one unit of the positions given and taken here: 1 where they are the
    # screen's device pixels, the scale where they are the window's pixels.
    device_pixels_per_unit = 1
    # The program's own placement of its window counts: a Wayland compositor places windows
    # itself.
    program_places_windows = True

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        pass

    # Starting the program.

    def environment(self):
        """The variables that put a program on this desktop; None takes one away."""
        raise NotImplementedError

    def launch(self, command, environment):
        """Starts command (a list) with environment (a dict, this desktop's variables already
        in it); returns its subprocess.Popen."""
        return subprocess.Popen(command, env=environment, preexec_fn=end_with_test)

    # Windows.

    def windows(self):
        """The windows shown, with their titles: [(window, title)]."""
        raise NotImplementedError

    def client_origin(self, window):
        """The screen position of the window's client area."""
        raise NotImplementedError

    def frame_extents(self, window):
        """The window manager's frame around the window: left, right, top, bottom."""
        raise NotImplementedError

    def minimise(self, window):
        raise NotImplementedError

    def restore(self, window):
        raise NotImplementedError

    # Reading the screen.

    def read(self, left, top, width, height):
        """The screen's pixels in the rectangle as an array of rows of (red, green, blue); parts
        beyond the screen's edges read as black."""
        raise NotImplementedError

    # The pointer.

    def move(self, x, y):
        raise NotImplementedError

    def button(self, number, down):
        """Presses (down) or releases button 1 (left), 2 (middle) or 3 (right)."""
        raise NotImplementedError

    # The keyboard.

    def key(self, combination):
        """Presses and releases a key with its modifiers, as "Tab", "ctrl+a" or "shift+Tab"; a
        single character names the key that types it."""
        raise NotImplementedError

    def key_event(self, name, down):
        """Presses (down) or releases one key: "ctrl", "shift", "alt" or a key's name."""
        raise NotImplementedError

    def type(self, text):
        for character in text:
            self.key(character)


def chosen_desktop_kind():
    """The kind of desktop the tests run on: QUILLMERE_TEST_DESKTOP, x11 unless set."""
    return os.environ.get("QUILLMERE_TEST_DESKTOP", "x11")


def chosen_scale():
    """The screen's scale, device pixels to a window pixel: QUILLMERE_TEST_SCALE, 1 unless
    set."""
    return float(os.environ.get("QUILLMERE_TEST_SCALE", "1"))
