"""The program in a real Wayland window: a private headless sway, the program started on it with
Qt's Wayland plugin, its window found, and the user's input sent to it in the window's client
pixels; the Wayland counterpart of xsession's PrivateX and Program.

Sway refuses to run as root: as root it runs as nobody, in a runtime folder of its own, and the
clients reach it by its socket's full path. It renders with pixman into a headless output, takes
input only from the virtual pointer and keyboards that the tests add, and runs no X server.
"""

import os
import shutil
import subprocess
import tempfile
import time

from wayland_screen import WaylandScreen
from xsession import CAPTION, Failure, Program, _end_with_parent

LAYOUT_SIZE = (1024, 768)
# Where the main window is pinned: sway centres a floating window on a half pixel, and the
# program's own placement counts for nothing here.
WINDOW_PLACE = (276, 172)
NOBODY = 65534


class PrivateSway:
    """A headless sway whose output has `scale` device pixels to a layout pixel; while it runs
    WAYLAND_DISPLAY and SWAYSOCK name it, DISPLAY names nothing and Qt is asked for Wayland."""

    def __init__(self, log_folder, scale=1):
        self._log_folder = log_folder
        self.scale = scale
        self._folder = self._compositor = self._keyboard = None
        self._saved = {}

    def _config(self):
        width, height = LAYOUT_SIZE
        x, y = WINDOW_PLACE
        return "\n".join([
            "xwayland disable",
            f"output HEADLESS-1 resolution {round(width * self.scale)}x"
            f"{round(height * self.scale)} position 0 0 scale {self.scale}",
            "default_border none",
            "default_floating_border none",
            f'for_window [title="^{CAPTION}$"] move absolute position {x} {y}',
            # As desktops close the active window.
            "bindsym Mod1+F4 kill",
        ]) + "\n"

    def __enter__(self):
        self._folder = tempfile.mkdtemp(prefix="sway-")
        config = os.path.join(self._folder, "config")
        with open(config, "w") as f:
            f.write(self._config())
        runtime = os.path.join(self._folder, "runtime")
        os.mkdir(runtime, 0o700)
        command = ["sway", "--config", config]
        if os.getuid() == 0:
            os.chmod(self._folder, 0o755)
            os.chmod(config, 0o644)
            os.chown(runtime, NOBODY, NOBODY)
            # setpriv sets the parent-death signal again once it has changed the user.
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       "--pdeathsig=TERM", *command]
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime,
                       "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
                       "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self._compositor = subprocess.Popen(
            command, env=environment, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self._log_folder, "sway.log"), "w"),
            preexec_fn=_end_with_parent)
        display, ipc = self._wait_sockets(runtime)
        self._set_environment({"WAYLAND_DISPLAY": display, "SWAYSOCK": ipc, "DISPLAY": None,
                               "QT_QPA_PLATFORM": "wayland"})
        # Each wtype adds a keyboard of its own and takes it away again; one kept in place all
        # along keeps the seat's keyboard focus, so that no key is lost.
        self._keyboard = subprocess.Popen(["wtype", "-s", "86400000"],
                                          preexec_fn=_end_with_parent)
        return self

    def _wait_sockets(self, runtime, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            names = os.listdir(runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            if "wayland-1" in names and ipc:
                return os.path.join(runtime, "wayland-1"), os.path.join(runtime, ipc[0])
            if self._compositor.poll() is not None:
                break
            time.sleep(0.02)
        raise Failure(f"sway did not start; see {self._log_folder}/sway.log")

    def _set_environment(self, values):
        for key, value in values.items():
            self._saved.setdefault(key, os.environ.get(key))
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value

    def __exit__(self, *exception):
        for process in (self._keyboard, self._compositor):
            if process is not None:
                process.terminate()
                process.wait()
        self._set_environment(self._saved)
        shutil.rmtree(self._folder, ignore_errors=True)

    def screen(self):
        return WaylandScreen(LAYOUT_SIZE, self.scale)


class WaylandProgram(Program):
    """xsession's Program on the compositor: the same window, reading and input."""

    def __init__(self, path, runtime_folder, *arguments, sway):
        self.screen = sway.screen()
        # The pointer starts in a corner, away from where the window will be.
        self.screen.move(0, 0)
        self.pointer = None
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime_folder,
                   XDG_DATA_HOME=os.path.join(runtime_folder, "data"))
        self.process = subprocess.Popen([path, *arguments], env=env,
                                        preexec_fn=_end_with_parent)
        self.window = None
        self.left = self.top = 0
