"""The program in a real X window: a private X server with a window manager, the program started
on it, its window found, and the user's input sent to it in the window's client pixels."""

import ctypes
import glob
import os
import signal
import subprocess
import time

from xscreen import HAND_PAUSE, XScreen

SCREEN_SIZE = (1024, 768)
CLIENT_SIZE = (471, 423)


class Failure(Exception):
    pass


def _end_with_parent():
    """Run in each child before it starts: the child is told to end when the test ends,
    however the test ends."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGTERM)


class PrivateX:
    """Xvfb on a free display with openbox managing it; DISPLAY names it while it runs."""

    def __init__(self, log_folder):
        self._log_folder = log_folder
        self._server = self._wm = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stderr=open(os.path.join(self._log_folder, "xvfb.log"), "w"),
            preexec_fn=_end_with_parent)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            display = f.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + display
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        self._wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, preexec_fn=_end_with_parent)
        with XScreen() as screen:
            deadline = time.monotonic() + 10
            while not screen.window_manager_running() and time.monotonic() < deadline:
                time.sleep(0.05)
        return self

    def __exit__(self, *exception):
        for process in (self._wm, self._server):
            if process is not None:
                process.terminate()
                process.wait()


def caption(path):
    """The window's caption: the program's name and the version it reports."""
    version = subprocess.run([path, "--version"], capture_output=True, text=True, check=True)
    return "Quillmere " + version.stdout.split()[1]


class Program:
    """The program started on the current display, its window and the user's input."""

    def __init__(self, path, runtime_folder, *arguments):
        self.caption = caption(path)
        self.screen = XScreen()
        # The pointer starts outside where the window will be, so that no move reaches it.
        self.screen.move(0, 0)
        self.pointer = None
        # The desktop's trash, which an export may fill, is the test's own too.
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime_folder,
                   XDG_DATA_HOME=os.path.join(runtime_folder, "data"))
        self.process = subprocess.Popen([path, *arguments], env=env,
                                        preexec_fn=_end_with_parent)
        self.window = None
        self.left = self.top = 0

    def start(self, timeout=30):
        self.window = self.wait_window(self.caption, timeout)
        self.left, self.top = self.screen.origin(self.window)
        # The window manager may still be placing the frame: wait until the place holds.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            self.wait_idle(2)
            place = self.screen.origin(self.window)
            if place == (self.left, self.top):
                break
            self.left, self.top = place

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.screen.close()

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

    def windows(self):
        return self.screen.windows()

    def wait_window(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            window = self.screen.find_window(title)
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

    # Reading the window.

    def shot(self):
        """The client area as the screen shows it."""
        return self.screen.read(self.left, self.top, *CLIENT_SIZE)

    # Input, in client pixels of the window.

    def move(self, x, y):
        self.screen.move(self.left + x, self.top + y)
        self.pointer = (x, y)

    def press(self, button=1):
        time.sleep(HAND_PAUSE)  # after the move that brought the pointer here
        self.screen.button(button, True)

    def release(self, button=1):
        self.screen.button(button, False)

    def click(self, x, y, button=1, times=1):
        self.move(x, y)
        self.screen.click(button, times)

    def key(self, combination, times=1):
        for _ in range(times):
            self.screen.key(combination)

    def type(self, text):
        self.screen.type(text)

    def close(self, timeout=10):
        """Alt+F4, as a user closes the window: the program must end at once, and cleanly."""
        self.key("alt+F4")
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running {timeout} s after Alt+F4") from None
        if status != 0:
            raise Failure(f"exit code {status} after Alt+F4")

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
