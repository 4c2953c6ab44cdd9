"""The Wayland desktop: a private headless sway, the program on it through Qt's Wayland plugin.

Sway refuses to run as root: as root it runs as nobody, in a runtime folder of its own, and the
clients reach it by its socket's full path. It renders with pixman into a headless output, takes
input only from what the tests add, and runs no X server. The screen is read with grim (the
compositor's screen copy), the pointer is a virtual pointer on the compositor's socket
(wayland_pointer), keys come from wtype, and the windows and their places from sway's IPC.

Positions are layout pixels; at an output scale s the screen holds s x s device pixels for
each, and read gives them all. The compositor places the windows: the main window is pinned to
whole pixels, since sway centres a floating window on a half pixel.
"""

import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time

import numpy as np

from .desktop import Desktop, Failure, end_with_test
from .wayland_pointer import WaylandPointer

WINDOW_PLACE = (276, 172)
NOBODY = 65534
_IPC_MAGIC = b"i3-ipc"
_IPC_RUN_COMMAND, _IPC_GET_TREE = 0, 4
_MODIFIERS = {"ctrl", "shift", "alt"}
# The names under which Qt and sway ask a cursor theme for the pointer's shapes.
_CURSOR_NAMES = [
    "left_ptr", "default", "top_left_arrow", "left_arrow", "arrow", "up_arrow", "cross",
    "crosshair", "wait", "watch", "progress", "left_ptr_watch", "half-busy", "ibeam", "text",
    "xterm", "size_ver", "ns-resize", "v_double_arrow", "n-resize", "s-resize", "size_hor",
    "ew-resize", "h_double_arrow", "e-resize", "w-resize", "size_bdiag", "nesw-resize",
    "size_fdiag", "nwse-resize", "size_all", "fleur", "move", "all-scroll", "split_v",
    "row-resize", "split_h", "col-resize", "pointing_hand", "pointer", "hand1", "hand2",
    "forbidden", "not-allowed", "crossed_circle", "no-drop", "whats_this", "help",
    "question_arrow", "openhand", "grab", "closedhand", "grabbing", "dnd-copy", "copy",
    "dnd-move", "dnd-none", "dnd-link", "alias", "context-menu", "cell", "vertical-text"]
_CURSOR_SIZE = 24


def write_blank_cursor_theme(folder):
    """A cursor theme named "blank" in folder/blank whose every pointer shape is one fully
    transparent image. The compositor draws the pointer into the screen it copies; this keeps
    it out of the pixels compared, as an X server keeps its cursor out of what it reads back."""
    cursors = os.path.join(folder, "blank", "cursors")
    os.makedirs(cursors)
    image, side = 0xFFFD0002, _CURSOR_SIZE
    header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1) + struct.pack("<III", image, side, 28)
    chunk = struct.pack("<9I", 36, image, side, 1, side, side, 0, 0, 0)
    with open(os.path.join(cursors, _CURSOR_NAMES[0]), "wb") as f:
        f.write(header + chunk + bytes(side * side * 4))
    for name in _CURSOR_NAMES[1:]:
        os.symlink(_CURSOR_NAMES[0], os.path.join(cursors, name))


def sway_request(socket_path, kind, payload=""):
    """One request on sway's IPC socket; its JSON answer."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.connect(socket_path)
        data = payload.encode()
        connection.sendall(_IPC_MAGIC + struct.pack("<II", len(data), kind) + data)
        received = b""
        while len(received) < 14 or len(received) < 14 + struct.unpack_from("<I", received, 6)[0]:
            more = connection.recv(65536)
            if not more:
                raise Failure("sway closed its IPC socket")
            received += more
    return json.loads(received[14:])


def read_ppm(data):
    """A binary PPM's pixels as rows of (red, green, blue)."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if header is None:
        raise Failure("grim gave no 8-bit binary PPM")
    width, height = int(header[1]), int(header[2])
    pixels = np.frombuffer(data, np.uint8, width * height * 3, header.end())
    return pixels.reshape(height, width, 3)


class SwayDesktop(Desktop):
    program_places_windows = False

    def __init__(self, log_folder, scale=1):
        if not float(scale).is_integer():
            raise Failure("the output scale of the tests' compositor is a whole number")
        self._log_folder = log_folder
        self.scale = self.device_pixels_per_unit = int(scale)
        self._folder = self._short_folder = None
        self._compositor = self._keyboard = self._pointer = None
        self._held = {}  # the keyboards holding a key down, by the key's name
        self._environment = {}

    def _config(self):
        width, height = self.size
        x, y = WINDOW_PLACE
        return "\n".join([
            "xwayland disable",
            f"output HEADLESS-1 resolution {width * self.scale}x{height * self.scale} "
            f"position 0 0 scale {self.scale}",
            "default_border none",
            "default_floating_border none",
            f"seat seat0 xcursor_theme blank {_CURSOR_SIZE}",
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
        icons = os.path.join(self._folder, "icons")
        write_blank_cursor_theme(icons)
        runtime = os.path.join(self._folder, "runtime")
        # A socket's path holds 107 bytes at most; sway's IPC socket takes 30 of them.
        if len(runtime) > 70:
            runtime = self._short_folder = tempfile.mkdtemp(prefix="sway-", dir="/tmp")
        else:
            os.mkdir(runtime, 0o700)
        command = ["sway", "--config", config]
        if os.getuid() == 0:
            os.chmod(self._folder, 0o755)
            os.chmod(config, 0o644)
            os.chown(runtime, NOBODY, NOBODY)
            # setpriv sets the parent-death signal again once it has changed the user.
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       "--pdeathsig=TERM", *command]
        cursor = {"XCURSOR_PATH": icons, "XCURSOR_THEME": "blank",
                  "XCURSOR_SIZE": str(_CURSOR_SIZE)}
        self._compositor = subprocess.Popen(
            command, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self._log_folder, "sway.log"), "w"),
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": runtime,
                 "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
                 "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman", **cursor},
            preexec_fn=end_with_test)
        display, self._ipc = self._wait_sockets(runtime)
        self._environment = {"WAYLAND_DISPLAY": display, "QT_QPA_PLATFORM": "wayland",
                             "DISPLAY": None, **cursor}
        self._pointer = WaylandPointer(display, self.size)
        # Each wtype adds a keyboard of its own and takes it away again; one kept in place all
        # along keeps the seat's keyboard focus, so that no key is lost.
        self._keyboard = self._wtype("-s", "86400000")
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

    def __exit__(self, *exception):
        if self._pointer is not None:
            self._pointer.close()
        for process in [*self._held.values(), self._keyboard, self._compositor]:
            if process is not None:
                process.terminate()
                process.wait()
        for folder in (self._folder, self._short_folder):
            if folder is not None:
                shutil.rmtree(folder, ignore_errors=True)

    def environment(self):
        return dict(self._environment)

    # Windows.

    def _views(self):
        """Every client window in sway's tree, tiled or floating."""
        pending, found = [sway_request(self._ipc, _IPC_GET_TREE)], []
        while pending:
            node = pending.pop()
            if node.get("pid") is not None:
                found.append(node)
            pending.extend(node.get("nodes", []) + node.get("floating_nodes", []))
        return found

    def windows(self):
        return [(view["id"], view.get("name") or "") for view in self._views()]

    def client_origin(self, window):
        """The window's place in the layout (windows here have no frame)."""
        view = next((v for v in self._views() if v["id"] == window), None)
        return (view["rect"]["x"], view["rect"]["y"]) if view else (0, 0)

    def frame_extents(self, window):
        return 0, 0, 0, 0

    def minimise(self, window):
        raise Failure("sway has no minimised windows")

    def restore(self, window):
        raise Failure("sway has no minimised windows")

    # Reading the screen.

    def read(self, left, top, width, height):
        s = self.scale
        result = np.zeros((height * s, width * s, 3), np.uint8)
        x0, y0 = max(left, 0), max(top, 0)
        x1, y1 = min(left + width, self.size[0]), min(top + height, self.size[1])
        if x0 >= x1 or y0 >= y1:
            return result
        grim = subprocess.run(["grim", "-g", f"{x0},{y0} {x1 - x0}x{y1 - y0}", "-t", "ppm", "-"],
                              env=self._client_environment(), capture_output=True)
        if grim.returncode != 0:
            raise Failure(f"grim failed: {grim.stderr.decode(errors='replace')}")
        pixels = read_ppm(grim.stdout)
        result[(y0 - top) * s:(y1 - top) * s, (x0 - left) * s:(x1 - left) * s] = pixels
        return result

    # The pointer.

    def move(self, x, y):
        """Moves the pointer to layout position (x, y); fractions are kept to 1/256."""
        # A motion into a window only enters it, and Qt drops a second one to the same place:
        # the pointer comes from 1/256 of a pixel beside it, as a hand brings it.
        self._pointer.move(x + 1 / 256, y)
        self._pointer.move(x, y)

    def button(self, number, down):
        self._pointer.button(number, down)

    # The keyboard.

    def _client_environment(self):
        environment = dict(os.environ, WAYLAND_DISPLAY=self._environment["WAYLAND_DISPLAY"])
        environment.pop("DISPLAY", None)
        return environment

    def _wtype(self, *arguments):
        return subprocess.Popen(["wtype", *arguments], env=self._client_environment(),
                                preexec_fn=end_with_test)

    def key(self, combination):
        *modifiers, name = combination.split("+")
        held = [m.lower() for m in modifiers]
        if any(m not in _MODIFIERS for m in held):
            raise ValueError(f"no modifier among {modifiers}")
        press = [a for m in held for a in ("-M", m)]
        release = [a for m in reversed(held) for a in ("-m", m)]
        # A character alone is typed as such: wtype finds its key and level.
        key = ["--", name] if len(name) == 1 and not held else ["-k", name]
        if self._wtype(*press, *key, *release).wait() != 0:
            raise Failure(f"wtype could not press {combination!r}")

    def key_event(self, name, down):
        """A key held down by a keyboard of its own until it is released, which takes that
        keyboard away again."""
        if down:
            hold = ["-M", name.lower()] if name.lower() in _MODIFIERS else ["-P", name]
            self._held[name] = self._wtype(*hold, "-s", "86400000")
            time.sleep(0.1)  # until the compositor has it
        elif name in self._held:
            keyboard = self._held.pop(name)
            keyboard.send_signal(signal.SIGTERM)
            keyboard.wait()

    def type(self, text):
        if self._wtype("--", text).wait() != 0:
            raise Failure(f"wtype could not type {text!r}")
