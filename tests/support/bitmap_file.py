"""The bytes of an uncompressed bitmap file, as the command-line tests write items and expect
exports: a 54-byte header, then the pixels as given."""

import struct


def bitmap(width, height, bits, pixels, top_down=False):
    """A bitmap file of width × height pixels of the given bits each; pixels are its rows,
    already padded, bottom first unless top_down."""
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(pixels), 0, 0, 54, 40, width,
                         -height if top_down else height, 1, bits, 0, len(pixels), 0, 0, 0, 0)
    return header + bytes(pixels)
