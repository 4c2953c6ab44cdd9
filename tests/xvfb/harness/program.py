"""The program started on a desktop, its window found, and a user's input sent to it in the
window's client pixels."""

import glob
import os
import subprocess
import time

from . import window as w
from .desktop import Failure

# Seconds between two mouse events that no hand makes in the same instant.
HAND_PAUSE = 0.02


def caption(path):
    """The window's caption: the program's name and the version it reports."""
    version = subprocess.run([path, "--version"], capture_output=True, text=True, check=True)
    return "Quillmere " + version.stdout.split()[1]


class Program:
    """The program at path, started with arguments on desktop; environment adds variables to
    what it is given, or takes them away (None)."""

    def __init__(self, desktop, path, runtime_folder, *arguments, environment=None):
        self.desktop = desktop
        self.caption = caption(path)
        # The pointer starts outside where the window will be, so that no move reaches it.
        desktop.move(0, 0)
        self.pointer = None
        # The desktop's trash, which an export may fill, is the test's own too.
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime_folder,
                   XDG_DATA_HOME=os.path.join(runtime_folder, "data"))
        for name, value in {**desktop.environment(), **(environment or {})}.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.process = desktop.launch([path, *arguments], env)
        self.window = None
        self.left = self.top = 0

    def start(self, timeout=30):
        self.window = self.wait_window(self.caption, timeout)
        self.left, self.top = self.desktop.client_origin(self.window)
        # The window manager may still be placing the frame: wait until the place holds.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            self.wait_idle(2)
            place = self.desktop.client_origin(self.window)
            if place == (self.left, self.top):
                break
            self.left, self.top = place

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    # The program's state as the system sees it.

    def running(self):
        return self.process.poll() is None

    def _all_asleep(self):
        """Every thread of the program waits: it has taken every event sent so far and drawn
        what they changed."""
        for stat in glob.glob(f"/proc/{self.process.pid}/task/*/stat"):
            try:
                text = open(stat).read()
            except OSError:
                continue
            if text[text.rindex(")") + 2] not in "SIZT":
                return False
        return True

    def wait_idle(self, timeout=10, quiet=0.03):
        """Waits until the program has been asleep for `quiet` seconds; False on timeout."""
        deadline = time.monotonic() + timeout
        asleep_since = None
        while time.monotonic() < deadline:
            if not self.running():
                raise Failure(f"the program ended with code {self.process.returncode}")
            if self._all_asleep():
                asleep_since = asleep_since or time.monotonic()
                if time.monotonic() - asleep_since >= quiet:
                    return True
            else:
                asleep_since = None
            time.sleep(0.005)
        return False

    # Its windows.

    def windows(self):
        return self.desktop.windows()

    def wait_window(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            window = next((window for window, name in self.windows() if name == title), None)
            if window is not None:
                return window
            if not self.running():
                raise Failure(f"the program ended with code {self.process.returncode}")
            time.sleep(0.02)
        raise Failure(f"no window captioned {title!r} within {timeout} s; shown: "
                      f"{[name for _, name in self.windows()]}")

    def wait_gone(self, window, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if window not in (w for w, _ in self.windows()):
                return True
            time.sleep(0.02)
        return False

    def centre_offset(self):
        """How far the client area's centre lies from the screen's, right and down."""
        left, top = self.desktop.client_origin(self.window)
        (width, height), (screen_width, screen_height) = w.CLIENT_SIZE, self.desktop.size
        return left + width // 2 - screen_width // 2, top + height // 2 - screen_height // 2

    def minimise(self):
        self.desktop.minimise(self.window)

    def restore(self):
        self.desktop.restore(self.window)

    # Reading the window.

    def shot(self):
        """The client area as the screen shows it."""
        return self.desktop.read(self.left, self.top, *w.CLIENT_SIZE)

    def framed_shot(self):
        """The window with the frame the window manager draws around it."""
        left, right, top, bottom = self.desktop.frame_extents(self.window)
        width, height = w.CLIENT_SIZE
        return self.desktop.read(self.left - left, self.top - top, width + left + right,
                                 height + top + bottom)

    # The pointer, in client pixels of the window.

    def move(self, x, y):
        self.desktop.move(self.left + x, self.top + y)
        self.pointer = (x, y)

    def press(self, button=1):
        time.sleep(HAND_PAUSE)  # after the move that brought the pointer here
        self.desktop.button(button, True)

    def release(self, button=1):
        self.desktop.button(button, False)

    def click_here(self, button=1, times=1):
        """Clicks where the pointer is at a hand's quickest pace (twice makes a double click):
        Qt may lose a press or a release that comes in the same instant as the event before."""
        for _ in range(times):
            self.press(button)
            time.sleep(HAND_PAUSE / 2)
            self.release(button)

    def click(self, x, y, button=1, times=1):
        self.move(x, y)
        self.click_here(button, times)

    def click_each(self, x, y, times):
        """Clicks times, each once the program has taken the one before: an arrow counts each
        press of a double click, so quick presses are fine there."""
        self.move(x, y)
        for _ in range(times):
            self.click_here()
            self.wait_idle()

    # The keyboard.

    def key(self, combination, times=1):
        for _ in range(times):
            self.desktop.key(combination)

    def key_down(self, name):
        self.desktop.key_event(name, True)

    def key_up(self, name):
        self.desktop.key_event(name, False)

    def type(self, text):
        self.desktop.type(text)

    # What a user does with the window.

    def close(self, timeout=10):
        """Alt+F4, as a user closes the window: the program must end at once, and cleanly."""
        self.key("alt+F4")
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running {timeout} s after Alt+F4") from None
        if status != 0:
            raise Failure(f"exit code {status} after Alt+F4")

    def load(self, path):
        """Loads an item through Load and its dialog."""
        self.click_each(*w.BUTTONS["btnLoad"], 1)
        self.answer_file_dialog(w.LOAD_TITLE, path)

    def save(self, path):
        """Exports through Save and its dialog; returns once the file is written."""
        self.click_each(*w.BUTTONS["btnSave"], 1)
        self.answer_file_dialog(w.SAVE_TITLE, path)
        self.wait_idle()

    def answer_file_dialog(self, title, path, timeout=20):
        """Types a full path into the file dialog's name field and accepts it; an empty path
        accepts the name proposed, None cancels the dialog with Escape."""
        dialog = self.wait_window(title, timeout)
        self.wait_idle()
        if path is None:
            self.key("Escape")
        else:
            if path:
                self.key("ctrl+a")
                self.type(path)
            self.key("Return")
        # The name completer may take the first Return for itself.
        for _ in range(3):
            self.wait_idle()
            if self.wait_gone(dialog, 0.5):
                return
            self.key("Return")
        if not self.wait_gone(dialog, timeout):
            raise Failure(f"the dialog {title!r} does not close")

    def close_message_box(self, title, timeout=20):
        """Waits for a message box with that caption and closes it by its button."""
        box = self.wait_window(title, timeout)
        self.wait_idle()
        self.key("Return")
        if not self.wait_gone(box, 5):
            self.key("Escape")
            if not self.wait_gone(box, 5):
                raise Failure(f"the message box {title!r} does not close")
