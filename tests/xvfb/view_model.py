"""The pixel rules of the view, the magnifier and the export, computed here from the item's known
pixels, independently of the program: what the screen and the exported files must hold.

Pictures are arrays of rows of (red, green, blue) or (red, green, blue, alpha), 8 bits each.
"""

import struct

import numpy as np

VIEW_WIDTH, VIEW_HEIGHT = 452, 294
BODY_WIDTH, BODY_HEIGHT = 260, 237  # the body images, and every exported image
EXPORT_LENGTH = 54 + BODY_WIDTH * BODY_HEIGHT * 4  # an exported file's bytes
MAGNIFIER_SIDE = 100
CURSOR_X_LIMIT = 260
FRAME_GREY = (128, 128, 128)
BLACK = (0, 0, 0)

# The colour list's rows: name and (red, green, blue).
STANDARD_COLOURS = [
    ("clBlack", (0, 0, 0)), ("clMaroon", (128, 0, 0)), ("clGreen", (0, 128, 0)),
    ("clOlive", (128, 128, 0)), ("clNavy", (0, 0, 128)), ("clPurple", (128, 0, 128)),
    ("clTeal", (0, 128, 128)), ("clGray", (128, 128, 128)), ("clSilver", (192, 192, 192)),
    ("clRed", (255, 0, 0)), ("clLime", (0, 255, 0)), ("clYellow", (255, 255, 0)),
    ("clBlue", (0, 0, 255)), ("clFuchsia", (255, 0, 255)), ("clAqua", (0, 255, 255)),
    ("clWhite", (255, 255, 255))]
LIME_ROW = 10


def apply_color_keys(rgba):
    """Alpha 0 wherever red, green and blue all lie in 0-7, or all in 248-255."""
    rgb = rgba[:, :, :3]
    keyed = (rgb <= 7).all(axis=2) | (rgb >= 248).all(axis=2)
    result = rgba.copy()
    result[keyed, 3] = 0
    return result


def _placed(item, rect):
    """The item's pixels as the view's rectangle rect (left, top, right, bottom) shows them:
    1:1 when the sizes agree, else scaled by nearest neighbour. Returns the clipped view area
    and the item pixels that fall on it."""
    left, top, right, bottom = rect
    height, width = item.shape[:2]
    x0, y0 = max(left, 0), max(top, 0)
    x1, y1 = min(right, VIEW_WIDTH), min(bottom, VIEW_HEIGHT)
    if width == 0 or height == 0 or x0 >= x1 or y0 >= y1:
        return None, None
    columns = (np.arange(x0 - left, x1 - left) * width) // (right - left)
    rows = (np.arange(y0 - top, y1 - top) * height) // (bottom - top)
    return (slice(y0, y1), slice(x0, x1)), item[rows][:, columns]


def draw_item(view, item, rect, mode, master_alpha):
    """Draws the item layer over view (rows of red, green, blue) in place by the mode's rule."""
    if mode == "blend" and master_alpha == 0:
        return
    area, source = _placed(item, rect)
    if area is None:
        return
    destination = view[area].astype(np.int32)
    colour = source[:, :, :3].astype(np.int32)
    if mode == "transparent":
        drawn = (source != 0).any(axis=2)  # every pixel but $00000000
        destination[drawn] = colour[drawn]
    else:
        alpha = source[:, :, 3].astype(np.int32)
        if master_alpha == 255:
            weight = alpha
        else:
            weight = (alpha + 1) * master_alpha // 256
        mixed = (weight[:, :, None] * colour + (256 - weight[:, :, None]) * destination
                 + 128) // 256
        destination = np.where((weight == 0)[:, :, None], destination, mixed)
        if master_alpha == 255:
            destination = np.where((alpha == 255)[:, :, None], colour, destination)
    view[area] = destination.astype(np.uint8)


def compose_view(background, view_colour, item=None, rect=None, mode="blend", master_alpha=255):
    """The view's 452 x 294 pixels: its colour, the 260 x 237 background image at the top left,
    and the item drawn over them."""
    view = np.empty((VIEW_HEIGHT, VIEW_WIDTH, 3), np.uint8)
    view[:] = view_colour
    view[:BODY_HEIGHT, :BODY_WIDTH] = background
    if item is not None:
        draw_item(view, item, rect, mode, master_alpha)
    return view


def filled(colour):
    picture = np.empty((BODY_HEIGHT, BODY_WIDTH, 3), np.uint8)
    picture[:] = colour
    return picture


def half_width(zoom_position):
    """Round(100 / zoom), a tie going to the even neighbour: 25, 12, 8, 6."""
    return round(MAGNIFIER_SIDE / (4 * zoom_position))


def source_rect(cursor, zoom_position):
    r = half_width(zoom_position)
    return cursor[0] - r, cursor[1] - r, 2 * r


def magnified(square):
    """The magnifier's 100 x 100 picture: the square of source pixels enlarged by pixel
    replication (column i of the square fills the columns whose floor(column x side / 100) is
    i, and so for rows: one even spread of the larger blocks, the one this program uses),
    inside a one-pixel grey frame."""
    side = square.shape[0]
    indexes = np.arange(MAGNIFIER_SIDE) * side // MAGNIFIER_SIDE
    picture = square[indexes][:, indexes]
    picture[[0, -1], :] = FRAME_GREY
    picture[:, [0, -1]] = FRAME_GREY
    return picture


def blank_magnifier(window_colour):
    picture = np.empty((MAGNIFIER_SIDE, MAGNIFIER_SIDE, 3), np.uint8)
    picture[:] = window_colour
    return picture


def export_file(item, rect, mode):
    """The exported file: the item alone on black at master alpha 255, 260 x 237 pixels of 32
    bits, top row first; each pixel's fourth byte is 255."""
    picture = np.zeros((BODY_HEIGHT, BODY_WIDTH, 3), np.uint8)
    if item is not None:
        canvas = np.zeros((VIEW_HEIGHT, VIEW_WIDTH, 3), np.uint8)
        draw_item(canvas, item, rect, mode, 255)
        picture = canvas[:BODY_HEIGHT, :BODY_WIDTH]
    bgra = np.concatenate([picture[:, :, ::-1], np.full((BODY_HEIGHT, BODY_WIDTH, 1), 255,
                                                        np.uint8)], axis=2)
    pixels = bgra.tobytes()
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(pixels), 0, 0, 54, 40, BODY_WIDTH,
                         -BODY_HEIGHT, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    return header + pixels


def exported_pixels(data):
    """The item pixels that reading an exported file gives: rows top first, alpha as stored."""
    pixels = np.frombuffer(data, np.uint8, BODY_WIDTH * BODY_HEIGHT * 4, 54)
    bgra = pixels.reshape(BODY_HEIGHT, BODY_WIDTH, 4)
    return np.ascontiguousarray(bgra[:, :, [2, 1, 0, 3]])


class Views:
    """What the view shows of one item over one body: the body (or a plain colour) and the
    item at an offset, if placed, drawn by the drawing mode's rules; and the file an export
    writes of it."""

    def __init__(self, body, item):
        self.body, self.item, self.keyed = body, item, apply_color_keys(item)

    def rect(self, offset):
        height, width = self.item.shape[:2]
        return offset[0], offset[1], offset[0] + width, offset[1] + height

    def view(self, background=None, offset=None, mode="blend", alpha=255):
        picture = self.body if background is None else filled(background)
        colour = background or BLACK
        if offset is None:
            return compose_view(picture, colour)
        item = self.item if mode == "transparent" else self.keyed
        return compose_view(picture, colour, item, self.rect(offset), mode, alpha)

    def export(self, offset):
        return export_file(self.keyed, self.rect(offset), "blend")
