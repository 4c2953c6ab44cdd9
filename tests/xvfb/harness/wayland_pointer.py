"""A virtual pointer on a Wayland compositor, spoken straight onto its socket.

The compositor's wlr virtual pointer protocol (zwlr_virtual_pointer_manager_v1) moves the seat's
pointer to absolute positions of the output layout, with fractions, and presses buttons: the
clients receive it as they receive a real mouse. Debian has no Python binding for Wayland, and a
client that only sends a few requests needs none: each message is the object's id, its length
and opcode, and its arguments in 32-bit words.
"""

import socket
import struct
import time

# Opcodes of the requests and events used, by interface.
_DISPLAY_SYNC, _DISPLAY_GET_REGISTRY = 0, 1
_DISPLAY_ERROR = 0
_REGISTRY_BIND = 0
_REGISTRY_GLOBAL = 0
_CALLBACK_DONE = 0
_MANAGER_CREATE_POINTER = 0
_POINTER_MOTION_ABSOLUTE, _POINTER_BUTTON, _POINTER_FRAME = 1, 2, 4

_MANAGER = "zwlr_virtual_pointer_manager_v1"
# Linux input event codes of the buttons, by X's numbering: left, middle, right.
_BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}
# Positions go as fractions of the layout in 1/256 of a pixel, as Wayland's own fixed point.
_STEPS = 256


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + bytes(-len(data) % 4)


class WaylandPointer:
    """One connection to the compositor at socket_path holding one virtual pointer over a
    layout of layout_size logical pixels."""

    def __init__(self, socket_path, layout_size):
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.connect(socket_path)
        self._received = b""
        self._next_id = 2  # 1 is the display
        self._width, self._height = layout_size
        self._registry = self._new_id()
        self._send(1, _DISPLAY_GET_REGISTRY, struct.pack("<I", self._registry))
        self._globals = {}
        self.roundtrip()
        if _MANAGER not in self._globals:
            raise RuntimeError(f"the compositor offers no {_MANAGER}")
        name, _ = self._globals[_MANAGER]
        manager = self._new_id()
        self._send(self._registry, _REGISTRY_BIND,
                   struct.pack("<I", name) + _string(_MANAGER) + struct.pack("<II", 1, manager))
        self._pointer = self._new_id()
        # No seat named: the compositor's default one.
        self._send(manager, _MANAGER_CREATE_POINTER, struct.pack("<II", 0, self._pointer))
        self.roundtrip()

    def close(self):
        self._socket.close()

    def _new_id(self):
        self._next_id += 1
        return self._next_id - 1

    def _send(self, target, opcode, arguments=b""):
        header = struct.pack("<II", target, (8 + len(arguments)) << 16 | opcode)
        self._socket.sendall(header + arguments)

    @staticmethod
    def _time():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move(self, x, y):
        """Moves the pointer to layout position (x, y), fractions kept to 1/256."""
        arguments = struct.pack("<IIIII", self._time(), round(x * _STEPS), round(y * _STEPS),
                                self._width * _STEPS, self._height * _STEPS)
        self._send(self._pointer, _POINTER_MOTION_ABSOLUTE, arguments)
        self._send(self._pointer, _POINTER_FRAME)
        self.roundtrip()

    def button(self, number, down):
        arguments = struct.pack("<III", self._time(), _BUTTONS[number], 1 if down else 0)
        self._send(self._pointer, _POINTER_BUTTON, arguments)
        self._send(self._pointer, _POINTER_FRAME)
        self.roundtrip()

    def roundtrip(self):
        """Returns once the compositor has handled every request sent so far."""
        callback = self._new_id()
        self._send(1, _DISPLAY_SYNC, struct.pack("<I", callback))
        while True:
            target, opcode, arguments = self._event()
            if target == callback and opcode == _CALLBACK_DONE:
                return
            if target == 1 and opcode == _DISPLAY_ERROR:
                _, code = struct.unpack_from("<II", arguments)
                raise RuntimeError(f"the compositor reports error {code}: {arguments[12:]!r}")
            if target == self._registry and opcode == _REGISTRY_GLOBAL:
                name, length = struct.unpack_from("<II", arguments)
                interface = arguments[8:8 + length - 1].decode()
                version, = struct.unpack_from("<I", arguments, 8 + length + (-length % 4))
                self._globals[interface] = (name, version)

    def _event(self):
        while True:
            if len(self._received) >= 8:
                target, word = struct.unpack_from("<II", self._received)
                size = word >> 16
                if len(self._received) >= size:
                    arguments = self._received[8:size]
                    self._received = self._received[size:]
                    return target, word & 0xFFFF, arguments
            data = self._socket.recv(65536)
            if not data:
                raise RuntimeError("the compositor closed the connection")
            self._received += data

