"""Writes 8-bit RGB PNG files (no alpha channel) with the standard library alone."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, pixels):
    """pixels: a list of (r, g, b) tuples, rows from the top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter type None
        for r, g, b in pixels[y * width:(y + 1) * width]:
            raw += bytes((r, g, b))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def write_png(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(encode_png(width, height, pixels))


def scale_nearest(width, height, pixels, factor):
    """Enlarges by a whole factor, each pixel becoming a factor x factor block."""
    out = []
    for y in range(height * factor):
        row = pixels[(y // factor) * width:(y // factor + 1) * width]
        for p in row:
            out.extend([p] * factor)
    return out


def scale_area(width, height, pixels, size):
    """Shrinks a square picture to size x size by averaging the source area of each pixel."""
    out = []
    for ty in range(size):
        y0, y1 = ty * height / size, (ty + 1) * height / size
        for tx in range(size):
            x0, x1 = tx * width / size, (tx + 1) * width / size
            acc = [0.0, 0.0, 0.0]
            total = 0.0
            for sy in range(int(y0), min(height, int(y1 + 0.999999))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(width, int(x1 + 0.999999))):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    if w <= 0:
                        continue
                    p = pixels[sy * width + sx]
                    for c in range(3):
                        acc[c] += p[c] * w
                    total += w
            out.append(tuple(int(round(a / total)) for a in acc))
    return out
