"""Item pictures with known pixels, written as the bitmap files a user would load, and files that
must fail to load.

Every writer returns the pixels the item bitmap must hold after reading the file: an array of
rows of (red, green, blue, alpha), written here by the format's rules, independently of the
program's reader.
"""

import struct
import zlib

import numpy as np

# (red, green, blue) values at the edges of the two colour-key ranges and just outside them.
KEY_EDGE_COLOURS = [(0, 0, 0), (7, 7, 7), (8, 7, 7), (3, 5, 1), (255, 255, 255), (248, 255, 250),
                    (247, 255, 255), (250, 249, 248)]


# The fitting item: 101 x 80 pixels, whose 303-byte rows make the reader skip one padding byte
# a row; its near-black and near-white blocks, and the key edges, come over the body's head once
# the item is moved a few pixels right and up.
FITTING_ITEM_SIZE = (101, 80)
NEAR_BLACK, NEAR_WHITE = (3, 3, 3), (250, 250, 250)
# Blocks of 4 x 4 item pixels at the edges of the two key ranges: (x, y, colour).
KEY_EDGES = [(66, 40, (7, 7, 7)), (70, 40, (8, 7, 7)), (74, 40, (248, 255, 250)),
             (78, 40, (247, 255, 255))]


def fitting_item_pixel(x, y):
    """A colour ramp far from both key ranges, a pure black border, a block of near-black and
    one of near-white, and the key edges."""
    width, height = FITTING_ITEM_SIZE
    if x in (0, width - 1) or y in (0, height - 1):
        return (0, 0, 0)
    if 79 <= x < 87 and 62 <= y < 70:
        return NEAR_BLACK
    if 87 <= x < 93 and 62 <= y < 72:
        return NEAR_WHITE
    for left, top, colour in KEY_EDGES:
        if left <= x < left + 4 and top <= y < top + 4:
            return colour
    return (20 + 2 * x, 30 + 2 * y, 40 + (3 * x + 5 * y) % 180)


def fitting_item_rgb():
    width, height = FITTING_ITEM_SIZE
    return np.array([[fitting_item_pixel(x, y) for x in range(width)] for y in range(height)],
                    np.uint8)


def read_body(path):
    """A stored body image: width, height, then blue, green, red, alpha pixels from the top."""
    data = open(path, "rb").read()
    width, height = struct.unpack_from("<ii", data)
    pixels = np.frombuffer(data, np.uint8, width * height * 4, 8).reshape(height, width, 4)
    return np.ascontiguousarray(pixels[:, :, 2::-1])


def random_rgb(rng, width, height):
    """Blocks of colours with every kind of pixel the drawing rules tell apart: ordinary colours,
    the edges of both key ranges, and pure black and white."""
    palette = np.concatenate([rng.integers(0, 256, (12, 3)), np.array(KEY_EDGE_COLOURS)])
    block = int(rng.integers(2, 9))
    rows, columns = -(-height // block), -(-width // block)
    choice = rng.integers(0, len(palette), (rows, columns))
    blocks = palette[choice].astype(np.uint8)
    return np.ascontiguousarray(blocks.repeat(block, 0).repeat(block, 1)[:height, :width])


def _file_header(pixel_offset, pixel_bytes):
    return struct.pack("<2sIHHI", b"BM", pixel_offset + pixel_bytes, 0, 0, pixel_offset)


def _info_header(width, height, bits, compression=0, pixel_bytes=0, colours=0, planes=1):
    return struct.pack("<IiiHHIIiiII", 40, width, height, planes, bits, compression, pixel_bytes,
                       2835, 2835, colours, 0)


def _rows(pixel_rows, top_down):
    return b"".join(pixel_rows if top_down else reversed(pixel_rows))


def _opaque(rgb):
    return np.concatenate([rgb, np.full(rgb.shape[:2] + (1,), 255, np.uint8)], axis=2)


def write_bmp24(path, rgb, top_down=False):
    height, width, _ = rgb.shape
    padding = bytes(-width * 3 % 4)
    rows = [rgb[y, :, ::-1].tobytes() + padding for y in range(height)]
    pixels = _rows(rows, top_down)
    with open(path, "wb") as f:
        f.write(_file_header(54, len(pixels)))
        f.write(_info_header(width, -height if top_down else height, 24, 0, len(pixels)))
        f.write(pixels)
    return _opaque(rgb)


def _palette_of(rng, rgb_count):
    colours = np.concatenate([np.array(KEY_EDGE_COLOURS), rng.integers(0, 256, (rgb_count, 3))])
    return colours.astype(np.uint8)


def _palette_bytes(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette.tolist())


def write_bmp8(path, rng, width, height, top_down=False):
    """An 8-bit picture with a palette of 24 colours."""
    palette = _palette_of(rng, 16)
    indexes = rng.integers(0, len(palette), (height, width)).astype(np.uint8)
    padding = bytes(-width % 4)
    pixels = _rows([indexes[y].tobytes() + padding for y in range(height)], top_down)
    table = _palette_bytes(palette)
    with open(path, "wb") as f:
        f.write(_file_header(54 + len(table), len(pixels)))
        f.write(_info_header(width, -height if top_down else height, 8, 0, len(pixels),
                             len(palette)))
        f.write(table + pixels)
    return _opaque(palette[indexes])


def write_rle8(path, rng, width, height):
    """A run-length encoded 8-bit picture: encoded runs, absolute runs, and lines that end early
    or are skipped by a delta. Pixels the data never paints stay black."""
    palette = _palette_of(rng, 8)
    indexes = np.full((height, width), -1, np.int64)  # -1: never painted
    data = bytearray()
    y = 0  # file rows, bottom first
    while y < height:
        x = 0
        while x < width:
            count = int(min(rng.integers(1, 40), width - x))
            if rng.random() < 0.5 or count < 3:
                colour = int(rng.integers(0, len(palette)))
                data += bytes((count, colour))
                indexes[height - 1 - y, x:x + count] = colour
            else:
                run = rng.integers(0, len(palette), count)
                data += bytes((0, count)) + bytes(run.tolist()) + bytes(count % 2)
                indexes[height - 1 - y, x:x + count] = run
            x += count
            if x < width and rng.random() < 0.05:
                break  # the rest of the line stays unpainted
        if y + 2 < height and rng.random() < 0.05:
            # A delta two rows up in the same column, then the end of that line: the rest of
            # this line and the two lines above it stay unpainted.
            data += bytes((0, 2, 0, 2))
            y += 2
        data += bytes((0, 0))
        y += 1
    data += bytes((0, 1))
    table = _palette_bytes(palette)
    with open(path, "wb") as f:
        f.write(_file_header(54 + len(table), len(data)))
        f.write(_info_header(width, height, 8, 1, len(data), len(palette)))
        f.write(table + bytes(data))
    rgb = np.where(indexes[:, :, None] >= 0, palette[np.maximum(indexes, 0)], 0).astype(np.uint8)
    return _opaque(rgb)


def write_bmp32(path, rgba, top_down=True):
    """32 bits taken pixel for pixel: blue, green, red and the fourth byte as alpha."""
    height, width, _ = rgba.shape
    bgra = rgba[:, :, [2, 1, 0, 3]]
    pixels = _rows([bgra[y].tobytes() for y in range(height)], top_down)
    with open(path, "wb") as f:
        f.write(_file_header(54, len(pixels)))
        f.write(_info_header(width, -height if top_down else height, 32, 0, len(pixels)))
        f.write(pixels)
    return rgba.copy()


def write_png32(path, rgba):
    """A PNG of 8-bit red, green, blue and alpha, each row filtered by its left neighbour: the
    pixels as stored, alpha 0 ones keeping their colours."""
    height, width, _ = rgba.shape
    rows = []
    for y in range(height):
        row = rgba[y].astype(np.int16).reshape(-1)
        left = np.concatenate([np.zeros(4, np.int16), row[:-4]])
        rows.append(b"\x01" + ((row - left) % 256).astype(np.uint8).tobytes())

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(chunk(b"IEND", b""))
    return rgba.copy()


def random_rgba(rng, width, height):
    """Colours as random_rgb, each block with an alpha of 0, 255 or in between."""
    rgb = random_rgb(rng, width, height)
    alphas = np.array([0, 255, 255, 1, 128, 254, int(rng.integers(2, 254))], np.uint8)
    block = int(rng.integers(3, 11))
    choice = rng.integers(0, len(alphas), (-(-height // block), -(-width // block)))
    alpha = alphas[choice].repeat(block, 0).repeat(block, 1)[:height, :width]
    return np.concatenate([rgb, alpha[:, :, None]], axis=2)


# Files that must fail to load, by kind, with the extension each is named with.
FAILING_KINDS = {"short": ".bmp", "not-bm": ".bmp", "planes": ".bmp", "rows-end-early": ".bmp",
                 "unknown-extension": ".gif"}


def write_failing_file(path, kind, rng):
    if kind == "short":  # fewer than the 54 bytes read first
        data = b"BM" + rng.bytes(int(rng.integers(0, 52)))
    elif kind == "not-bm":  # a .bmp name over other content
        data = b"GIF89a" + rng.bytes(100)
    elif kind == "planes":  # a header the bitmap rules reject
        pixels = bytes(12 * 4 * 3)
        data = _file_header(54, len(pixels)) + _info_header(12, 3, 24, 0, len(pixels), 0, 2)
        data += pixels
    elif kind == "rows-end-early":  # 32 bits taken directly, rows missing at the end
        data = _file_header(54, 40 * 30 * 4) + _info_header(40, -30, 32, 0, 40 * 30 * 4)
        data += bytes(40 * 4 * 7)
    elif kind == "unknown-extension":  # not "BM": read by its extension, which names no kind
        data = b"\x89PNG\r\n\x1a\n" + rng.bytes(100)
    else:
        raise ValueError(kind)
    with open(path, "wb") as f:
        f.write(data)
