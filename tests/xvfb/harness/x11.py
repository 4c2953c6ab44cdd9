"""The X desktop: Xvfb on a free display with openbox managing it, its screen read and input sent
through the X server itself (xscreen)."""

import os
import subprocess
import time

from .desktop import Desktop, Failure, end_with_test
from .xscreen import XScreen


class XDesktop(Desktop):
    """At a scale other than 1 the program draws at Qt's scale factor; positions and pixels are
    the screen's device pixels all the same."""

    def __init__(self, log_folder, scale=1):
        self._log_folder = log_folder
        self.scale = scale
        self._server = self._wm = self._screen = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stderr=open(os.path.join(self._log_folder, "xvfb.log"), "w"),
            preexec_fn=end_with_test)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        self._wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=self.display),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    preexec_fn=end_with_test)
        self._screen = XScreen(self.display)
        deadline = time.monotonic() + 10
        while not self._screen.window_manager_running() and time.monotonic() < deadline:
            time.sleep(0.05)
        return self

    def __exit__(self, *exception):
        if self._screen is not None:
            self._screen.close()
        for process in (self._wm, self._server):
            if process is not None:
                process.terminate()
                process.wait()

    def environment(self):
        scale = {"QT_SCALE_FACTOR": f"{self.scale:g}"} if self.scale != 1 else {}
        return {"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb", **scale}

    def windows(self):
        return self._screen.windows()

    def client_origin(self, window):
        return self._screen.origin(window)

    def frame_extents(self, window):
        return self._screen.frame_extents(window)

    def minimise(self, window):
        self._screen.minimise(window)

    def restore(self, window):
        self._screen.restore(window)

    def read(self, left, top, width, height):
        return self._screen.read(left, top, width, height)

    def move(self, x, y):
        self._screen.move(x, y)

    def button(self, number, down):
        self._screen.button(number, down)

    def key(self, combination):
        self._screen.key(combination)

    def key_event(self, name, down):
        self._screen.key_event(name, down)

    def type(self, text):
        self._screen.type(text)
