"""The program's window as the tests meet it, in one place: its size, where its parts lie in its
client area, and the titles of the windows it opens."""

CLIENT_SIZE = (471, 423)
VIEW = (8, 8)  # the view's top-left corner
MAGNIFIER = (358, 200)  # the magnifier's top-left corner
# The view's pixels that the magnifier lies on, in view pixels: left, top, side.
UNDER_MAGNIFIER = (350, 192, 100)

BUTTONS = {"btnLoad": (439, 402), "btnSave": (387, 402), "btnBlend": (212, 402)}
# The arrows, by axis and the step they give the control: UpX's left (-1) and right (1), UpY's
# upper (1) and lower (-1), whose step moves the item up.
ARROWS = {(0, -1): (422, 373), (0, 1): (434, 373), (1, 1): (448, 368), (1, -1): (448, 379)}
RADIOS = [(31, 382), (31, 398), (88, 382), (88, 398)]  # Man, Woman, Elf (Man), Elf (Woman)
TRACK_BAR_Y = 326  # the transparency bar's thumb runs along this row
LIST_SWATCH_X, LIST_TEXT_X, LIST_TOP, LIST_BOTTOM, LIST_PITCH = 265, 300, 357, 411, 14
LABELS = (365, 360, 48, 29)  # left, top, width, height of "X: …" and "Y: …"

LOAD_TITLE, SAVE_TITLE, ERROR_TITLE = "Load picture from :", "Save pisture to :", "Quillmere"


def handle_centre(position):
    """Where the transparency bar's thumb stands at a position, in client pixels."""
    return 15 + position * 306 / 255
