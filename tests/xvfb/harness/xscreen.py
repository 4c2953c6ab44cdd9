"""What the X server shows, read straight from it, and input sent through it as a user's.

Pixels come from XGetImage on the root window, cropped to the area asked for: what the screen
holds there, whichever window paints it. Input goes through the XTest extension, so the program
receives it exactly as it receives a real mouse and keyboard. Both run in this process over one
connection through libX11 and libXtst: no process is started for a read or an action.
"""

import ctypes
import os
import struct

import numpy as np

_x11 = ctypes.CDLL("libX11.so.6")
_xtst = ctypes.CDLL("libXtst.so.6")

_Display = ctypes.c_void_p
_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong
_ZPIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
_ANY_PROPERTY_TYPE = 0


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def _declare(library, name, result, *arguments):
    function = getattr(library, name)
    function.restype = result
    function.argtypes = arguments
    return function


# Errors arrive for windows that went away between two requests (a dialog closing while the list
# of windows is read). Xlib's own handler would end the process: this one ignores them, and the
# request concerned returns nothing.
_ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ErrorHandler(lambda display, event: 0)
_declare(_x11, "XSetErrorHandler", ctypes.c_void_p, _ErrorHandler)(_ignore_errors)

_XOpenDisplay = _declare(_x11, "XOpenDisplay", _Display, ctypes.c_char_p)
_XCloseDisplay = _declare(_x11, "XCloseDisplay", ctypes.c_int, _Display)
_XDefaultRootWindow = _declare(_x11, "XDefaultRootWindow", _Window, _Display)
_XDisplayWidth = _declare(_x11, "XDisplayWidth", ctypes.c_int, _Display, ctypes.c_int)
_XDisplayHeight = _declare(_x11, "XDisplayHeight", ctypes.c_int, _Display, ctypes.c_int)
_XGetImage = _declare(_x11, "XGetImage", ctypes.POINTER(_XImage), _Display, _Window, ctypes.c_int,
                      ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int)
_XDestroyImage = _declare(_x11, "XDestroyImage", ctypes.c_int, ctypes.POINTER(_XImage))
_XInternAtom = _declare(_x11, "XInternAtom", _Atom, _Display, ctypes.c_char_p, ctypes.c_int)
_XGetWindowProperty = _declare(
    _x11, "XGetWindowProperty", ctypes.c_int, _Display, _Window, _Atom, ctypes.c_long,
    ctypes.c_long, ctypes.c_int, _Atom, ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p))
_XFree = _declare(_x11, "XFree", ctypes.c_int, ctypes.c_void_p)
_XTranslateCoordinates = _declare(
    _x11, "XTranslateCoordinates", ctypes.c_int, _Display, _Window, _Window, ctypes.c_int,
    ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(_Window))
_XStringToKeysym = _declare(_x11, "XStringToKeysym", ctypes.c_ulong, ctypes.c_char_p)
_XKeysymToKeycode = _declare(_x11, "XKeysymToKeycode", ctypes.c_ubyte, _Display, ctypes.c_ulong)
_XKeycodeToKeysym = _declare(_x11, "XKeycodeToKeysym", ctypes.c_ulong, _Display, ctypes.c_ubyte,
                             ctypes.c_int)
_XSync = _declare(_x11, "XSync", ctypes.c_int, _Display, ctypes.c_int)
_XIconifyWindow = _declare(_x11, "XIconifyWindow", ctypes.c_int, _Display, _Window, ctypes.c_int)
_XMapRaised = _declare(_x11, "XMapRaised", ctypes.c_int, _Display, _Window)
_XTestFakeMotionEvent = _declare(_xtst, "XTestFakeMotionEvent", ctypes.c_int, _Display,
                                 ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong)
_XTestFakeButtonEvent = _declare(_xtst, "XTestFakeButtonEvent", ctypes.c_int, _Display,
                                 ctypes.c_uint, ctypes.c_int, ctypes.c_ulong)
_XTestFakeKeyEvent = _declare(_xtst, "XTestFakeKeyEvent", ctypes.c_int, _Display, ctypes.c_uint,
                              ctypes.c_int, ctypes.c_ulong)

# Key names as xdotool spells the modifiers.
_MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


class XScreen:
    """One connection to the X server named by DISPLAY (or the name given)."""

    def __init__(self, name=None):
        self._display = _XOpenDisplay(name.encode() if name else None)
        if not self._display:
            raise RuntimeError(f"cannot open X display {name or os.environ.get('DISPLAY')}")
        self.root = _XDefaultRootWindow(self._display)
        self.width = _XDisplayWidth(self._display, 0)
        self.height = _XDisplayHeight(self._display, 0)

    def close(self):
        if self._display:
            _XCloseDisplay(self._display)
            self._display = None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    # Reading the screen.

    def read(self, left, top, width, height):
        """The screen's pixels in the rectangle as an array of rows of (red, green, blue); parts
        beyond the screen's edges read as black."""
        result = np.zeros((height, width, 3), np.uint8)
        x0, y0 = max(left, 0), max(top, 0)
        x1, y1 = min(left + width, self.width), min(top + height, self.height)
        if x0 >= x1 or y0 >= y1:
            return result
        image = _XGetImage(self._display, self.root, x0, y0, x1 - x0, y1 - y0, _ALL_PLANES,
                           _ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            shape = image.contents
            if shape.bits_per_pixel != 32 or shape.red_mask != 0xFF0000 or shape.byte_order != 0:
                raise RuntimeError("the screen is not 24-bit colour in 32-bit little-endian pixels")
            raw = ctypes.string_at(shape.data, shape.bytes_per_line * shape.height)
            pixels = np.frombuffer(raw, np.uint8).reshape(shape.height, -1, 4)
            # Blue, green, red, unused in memory: reversed to red, green, blue.
            result[y0 - top:y1 - top, x0 - left:x1 - left] = pixels[:, :x1 - x0, 2::-1]
        finally:
            _XDestroyImage(image)
        return result

    # Windows.

    def _atom(self, name):
        return _XInternAtom(self._display, name.encode(), 0)

    def _property(self, window, name):
        """A property's raw bytes and its item size in bits, or (None, 0)."""
        actual_type, actual_format = _Atom(), ctypes.c_int()
        count, remaining, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = _XGetWindowProperty(self._display, window, self._atom(name), 0, 1 << 20, 0,
                                     _ANY_PROPERTY_TYPE, ctypes.byref(actual_type),
                                     ctypes.byref(actual_format), ctypes.byref(count),
                                     ctypes.byref(remaining), ctypes.byref(data))
        if status != 0 or not data:
            return None, 0
        try:
            # Items of 32 bits are stored as C longs.
            item = {8: 1, 16: 2, 32: ctypes.sizeof(ctypes.c_long)}[actual_format.value]
            return ctypes.string_at(data, count.value * item), actual_format.value
        finally:
            _XFree(data)

    def _longs(self, window, name):
        raw, size = self._property(window, name)
        if raw is None or size != 32:
            return []
        return list(struct.unpack(f"{len(raw) // 8}q", raw))

    def windows(self):
        """The windows the window manager shows, with their titles: [(window, title)]."""
        result = []
        for window in self._longs(self.root, "_NET_CLIENT_LIST"):
            raw, _ = self._property(window, "_NET_WM_NAME")
            if raw is None:
                raw, _ = self._property(window, "WM_NAME")
            result.append((window, (raw or b"").decode("utf-8", "replace")))
        return result

    def window_manager_running(self):
        return bool(self._longs(self.root, "_NET_SUPPORTING_WM_CHECK"))

    def find_window(self, title):
        """The first shown window with exactly this title, or None."""
        return next((window for window, name in self.windows() if name == title), None)

    def origin(self, window):
        """The screen position of the window's client area."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), _Window()
        _XTranslateCoordinates(self._display, window, self.root, 0, 0, ctypes.byref(x),
                               ctypes.byref(y), ctypes.byref(child))
        return x.value, y.value

    def frame_extents(self, window):
        """The window manager's frame around the window: left, right, top, bottom."""
        values = self._longs(window, "_NET_FRAME_EXTENTS")
        return tuple(values) if len(values) == 4 else (0, 0, 0, 0)

    def minimise(self, window):
        _XIconifyWindow(self._display, window, 0)
        self.sync()

    def restore(self, window):
        """Maps a minimised window again, which the window manager takes as a restore."""
        _XMapRaised(self._display, window)
        self.sync()

    # Input.

    def move(self, x, y):
        """Moves the pointer to screen pixel (x, y)."""
        _XTestFakeMotionEvent(self._display, -1, x, y, 0)
        self.sync()

    def button(self, number, down):
        """Presses (down) or releases button 1 (left), 2 (middle) or 3 (right)."""
        _XTestFakeButtonEvent(self._display, number, 1 if down else 0, 0)
        self.sync()

    def _keycode(self, name):
        name = _MODIFIERS.get(name.lower(), name)
        keysym = _XStringToKeysym(name.encode())
        if keysym == 0 and len(name) == 1:
            keysym = ord(name)  # a Latin-1 character's keysym is its code
        code = _XKeysymToKeycode(self._display, keysym)
        if code == 0:
            raise ValueError(f"no key for {name!r}")
        # A character on the shifted level of its key needs Shift.
        shifted = _XKeycodeToKeysym(self._display, code, 0) != keysym
        return code, shifted

    def key_event(self, name, down):
        _XTestFakeKeyEvent(self._display, self._keycode(name)[0], 1 if down else 0, 0)
        self.sync()

    def key(self, combination):
        """Presses and releases a key with its modifiers, as "Tab", "ctrl+a" or "shift+Tab"."""
        *modifiers, name = combination.split("+")
        code, shifted = self._keycode(name)
        held = [self._keycode(m)[0] for m in modifiers]
        if shifted and "shift" not in (m.lower() for m in modifiers):
            held.append(self._keycode("shift")[0])
        for modifier in held:
            _XTestFakeKeyEvent(self._display, modifier, 1, 0)
        _XTestFakeKeyEvent(self._display, code, 1, 0)
        _XTestFakeKeyEvent(self._display, code, 0, 0)
        for modifier in reversed(held):
            _XTestFakeKeyEvent(self._display, modifier, 0, 0)
        self.sync()

    def type(self, text):
        for character in text:
            self.key(character)

    def sync(self):
        """Returns once the server has handled every request sent so far."""
        _XSync(self._display, 0)

