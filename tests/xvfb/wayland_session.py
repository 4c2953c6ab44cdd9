"""The program in a real Wayland window: a private headless sway, the program started on it with
Qt's Wayland plugin, its window found, and the user's input sent to it in the window's client
pixels; the Wayland counterpart of xsession's PrivateX and Program.

Sway refuses to run as root: as root it runs as nobody, in a runtime folder of its own, and the
clients reach it by its socket's full path. It renders with pixman into a headless output, takes
input only from the virtual pointer and keyboards that the tests add, and runs no X server.
"""

import contextlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from test_pictures import read_body
from wayland_screen import WaylandScreen
from xsession import Failure, Program, _end_with_parent, caption

LAYOUT_SIZE = (1024, 768)
# The names under which Qt and sway ask a cursor theme for the pointer's shapes.
CURSOR_NAMES = [
    "left_ptr", "default", "top_left_arrow", "left_arrow", "arrow", "up_arrow", "cross",
    "crosshair", "wait", "watch", "progress", "left_ptr_watch", "half-busy", "ibeam", "text",
    "xterm", "size_ver", "ns-resize", "v_double_arrow", "n-resize", "s-resize", "size_hor",
    "ew-resize", "h_double_arrow", "e-resize", "w-resize", "size_bdiag", "nesw-resize",
    "size_fdiag", "nwse-resize", "size_all", "fleur", "move", "all-scroll", "split_v",
    "row-resize", "split_h", "col-resize", "pointing_hand", "pointer", "hand1", "hand2",
    "forbidden", "not-allowed", "crossed_circle", "no-drop", "whats_this", "help",
    "question_arrow", "openhand", "grab", "closedhand", "grabbing", "dnd-copy", "copy",
    "dnd-move", "dnd-none", "dnd-link", "alias", "context-menu", "cell", "vertical-text"]
CURSOR_SIZE = 24
# Where the main window is pinned: sway centres a floating window on a half pixel, and the
# program's own placement counts for nothing here.
WINDOW_PLACE = (276, 172)
NOBODY = 65534


def write_blank_cursor_theme(folder):
    """A cursor theme named "blank" in folder/blank whose every pointer shape is one fully
    transparent image: the compositor draws the pointer into the screen it copies, and this
    keeps it out of the pixels compared, as an X server keeps its cursor out of XGetImage."""
    cursors = os.path.join(folder, "blank", "cursors")
    os.makedirs(cursors)
    image_type, width = 0xFFFD0002, CURSOR_SIZE
    header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1) + struct.pack("<III", image_type,
                                                                        width, 28)
    image = struct.pack("<9I", 36, image_type, width, 1, width, width, 0, 0, 0)
    with open(os.path.join(cursors, "left_ptr"), "wb") as f:
        f.write(header + image + bytes(width * width * 4))
    for name in CURSOR_NAMES[1:]:
        os.symlink("left_ptr", os.path.join(cursors, name))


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
            f"seat seat0 xcursor_theme blank {CURSOR_SIZE}",
            # The main window, captioned with the program's name and version.
            f'for_window [title="^Quillmere [0-9.]+$"] move absolute position {x} {y}',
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
        icons = os.path.join(self._folder, "icons")
        write_blank_cursor_theme(icons)
        cursor = {"XCURSOR_PATH": icons, "XCURSOR_THEME": "blank",
                  "XCURSOR_SIZE": str(CURSOR_SIZE)}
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
                       "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman", **cursor}
        self._compositor = subprocess.Popen(
            command, env=environment, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self._log_folder, "sway.log"), "w"),
            preexec_fn=_end_with_parent)
        display, ipc = self._wait_sockets(runtime)
        self._set_environment({"WAYLAND_DISPLAY": display, "SWAYSOCK": ipc, "DISPLAY": None,
                               "QT_QPA_PLATFORM": "wayland", **cursor})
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
        self.caption = caption(path)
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


@contextlib.contextmanager
def stopped_after(program):
    """The program, stopped when the block ends, however it ends."""
    try:
        yield program
    finally:
        program.stop()


def run_wayland_test(session, summary=lambda result: ""):
    """The exit status of a test that runs session(program, body, output folder, temporary
    folder) on a private sway with the command line's arguments: the program's path, the body
    file and the output folder; passing, it prints its time and summary(what session
    returned)."""
    program_path, body_file, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    started = time.monotonic()
    try:
        with PrivateSway(out) as sway, tempfile.TemporaryDirectory() as tmp:
            with stopped_after(WaylandProgram(program_path, tmp, sway=sway)) as program:
                result = session(program, read_body(body_file), out, tmp)
    except Failure as failure:
        print(f"FAIL: {failure}\nscreenshots in {out}", file=sys.stderr)
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s{summary(result)}")
    return 0
