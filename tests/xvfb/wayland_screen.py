"""What a Wayland compositor shows, and input sent through it as a user's: the Wayland
counterpart of xscreen.XScreen, with the same methods, for a headless sway.

Pixels come from grim (the compositor's screen copy): what the output shows, in its device
pixels. The pointer is a virtual pointer on the compositor's socket (wayland_pointer), keys come
from wtype, and the windows and their places from sway's own IPC socket.
"""

import json
import os
import socket
import struct
import subprocess
import time

import numpy as np

from wayland_pointer import WaylandPointer
from xscreen import HAND_PAUSE

_IPC_MAGIC = b"i3-ipc"
_IPC_RUN_COMMAND, _IPC_GET_TREE = 0, 4
_MODIFIERS = {"ctrl", "shift", "alt"}


def sway_request(socket_path, kind, payload=""):
    """One request on sway's IPC socket; its JSON answer."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.connect(socket_path)
        data = payload.encode()
        connection.sendall(_IPC_MAGIC + struct.pack("<II", len(data), kind) + data)
        header = b""
        while len(header) < 14:
            header += connection.recv(14 - len(header))
        length, _ = struct.unpack_from("<II", header, 6)
        answer = b""
        while len(answer) < length:
            answer += connection.recv(length - len(answer))
    return json.loads(answer)


def _read_ppm(data):
    """A binary PPM's pixels as rows of (red, green, blue)."""
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    magic, width, height, _ = fields
    if magic != b"P6":
        raise RuntimeError("grim gave no binary PPM")
    width, height = int(width), int(height)
    pixels = np.frombuffer(data, np.uint8, width * height * 3, position + 1)
    return pixels.reshape(height, width, 3)


class WaylandScreen:
    """The compositor whose sockets the environment names (WAYLAND_DISPLAY, SWAYSOCK), with an
    output of layout_size logical pixels at output scale `scale`."""

    def __init__(self, layout_size, scale=1):
        self.width, self.height = layout_size
        self.scale = scale
        self._ipc = os.environ["SWAYSOCK"]
        self._pointer = WaylandPointer(os.environ["WAYLAND_DISPLAY"], layout_size)

    def close(self):
        if self._pointer is not None:
            self._pointer.close()
            self._pointer = None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    # Reading the screen.

    def read(self, left, top, width, height):
        """The output's device pixels over the rectangle given in layout pixels, as rows of
        (red, green, blue): scale times as many each way; beyond the output, black."""
        s = self.scale
        result = np.zeros((round(height * s), round(width * s), 3), np.uint8)
        x0, y0 = max(left, 0), max(top, 0)
        x1, y1 = min(left + width, self.width), min(top + height, self.height)
        if x0 >= x1 or y0 >= y1:
            return result
        data = subprocess.run(["grim", "-g", f"{x0},{y0} {x1 - x0}x{y1 - y0}", "-t", "ppm", "-"],
                              check=True, capture_output=True).stdout
        pixels = _read_ppm(data)
        top_row, left_column = round((y0 - top) * s), round((x0 - left) * s)
        result[top_row:top_row + pixels.shape[0], left_column:left_column + pixels.shape[1]] = \
            pixels
        return result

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
        """The windows the compositor shows, with their titles: [(window, title)]."""
        return [(view["id"], view.get("name") or "") for view in self._views()]

    def window_manager_running(self):
        return True

    def find_window(self, title):
        return next((window for window, name in self.windows() if name == title), None)

    def origin(self, window):
        """The layout position of the window's client area (windows here have no frame)."""
        view = next((v for v in self._views() if v["id"] == window), None)
        if view is None:
            return 0, 0
        return view["rect"]["x"], view["rect"]["y"]

    def frame_extents(self, window):
        return 0, 0, 0, 0

    def command(self, text):
        """Runs a sway command, as `swaymsg` does."""
        answers = sway_request(self._ipc, _IPC_RUN_COMMAND, text)
        failed = [a.get("error") for a in answers if not a.get("success")]
        if failed:
            raise RuntimeError(f"sway refused {text!r}: {failed}")

    # Input.

    def move(self, x, y):
        """Moves the pointer to layout position (x, y); fractions are kept."""
        self._pointer.move(x, y)

    def button(self, number, down):
        self._pointer.button(number, down)

    def click(self, number=1, times=1):
        for _ in range(times):
            time.sleep(HAND_PAUSE)
            self.button(number, True)
            time.sleep(HAND_PAUSE / 2)
            self.button(number, False)

    def key(self, combination):
        """Presses and releases a key with its modifiers, as "Tab", "ctrl+a" or "shift+Tab"."""
        *modifiers, name = combination.split("+")
        held = [m.lower() for m in modifiers]
        if any(m not in _MODIFIERS for m in held):
            raise ValueError(f"no modifier among {modifiers}")
        press = [a for m in held for a in ("-M", m)]
        release = [a for m in reversed(held) for a in ("-m", m)]
        # A character alone is typed as such: wtype finds its key and level.
        key = ["--", name] if len(name) == 1 and not held else ["-k", name]
        subprocess.run(["wtype", *press, *key, *release], check=True)

    def key_event(self, name, down):
        raise NotImplementedError("wtype presses and releases a key in one go")

    def type(self, text):
        subprocess.run(["wtype", "--", text], check=True)

    def sync(self):
        self._pointer.roundtrip()
