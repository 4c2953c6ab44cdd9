"""What the window must show after each thing a user does, by the rules of the program's design:
the working state and the handlers' effects, kept here without any of the program's code.

A State is one possible condition of the window. Where the rules leave a quantity to timing (how
many steps an arrow held down repeats, where a dragged thumb lands), an action gives several
states, and the screen decides between them.
"""

import copy
from dataclasses import dataclass, field

import numpy as np

import view_model as vm

# Tab stops in tab order; the radio group's stop is its selected button.
TAB_ORDER = ["btnLoad", "btnSave", "TrackBar", "grpGump", "ZoomBar", "btnBlend", "ColorListBox"]
OFFSET_LIMIT = 300


@dataclass
class Item:
    read: np.ndarray  # the pixels as the file gives them (red, green, blue, alpha)
    drawn: np.ndarray  # the layer's bitmap: as read, with the colour keys in blend mode
    mode: str  # "blend" or "transparent"
    rect: tuple  # the layer's location: left, top, right, bottom


@dataclass
class State:
    bodies: list  # the four body images
    body: int = 0
    tag: int = 0  # 0 body background mode, 1 colour background mode
    view_colour: tuple = vm.BLACK
    fill: tuple = None  # the colour the background image is filled with, or None: the body
    colour_row: int = vm.LIME_ROW
    item: Item = None
    item_file: str = None  # the open dialog's file name
    track_bar: int = 0
    track_bar_enabled: bool = False
    blend_enabled: bool = False
    save_enabled: bool = False
    offset: list = field(default_factory=lambda: [0, 0])
    up_down: list = field(default_factory=lambda: [0, 0])  # UpX's and UpY's values
    zoom: int = 1
    cursor: tuple = (0, 0)
    magnifier: np.ndarray = None  # the last picture, None while blank
    magnifier_due: bool = False  # refreshed by the last action: the screen gives the picture
    focus: str = "btnLoad"
    # Undo: the offsets since the load, one a step, and the one shown; the run that made the
    # last step while it may still grow (an arrow's direction, or a drag), and the step it
    # grows from.
    steps: list = field(default_factory=lambda: [(0, 0)])
    step: int = 0
    run: tuple = None
    run_from: int = 0
    drag_from: tuple = None  # the offset a middle-button drag moves from, while it does

    def copy(self):
        twin = copy.copy(self)
        twin.offset, twin.up_down = list(self.offset), list(self.up_down)
        twin.steps = list(self.steps)
        twin.item = copy.copy(self.item)
        return twin

    def key(self):
        """What tells two states apart on screen and in files."""
        item = self.item
        return (self.body, self.tag, self.view_colour, self.fill, self.colour_row,
                None if item is None else (id(item.read), id(item.drawn), item.mode, item.rect),
                self.item_file, self.track_bar, self.track_bar_enabled, self.blend_enabled,
                self.save_enabled, tuple(self.offset), tuple(self.up_down), self.zoom,
                self.cursor, None if self.magnifier is None else id(self.magnifier),
                self.magnifier_due, self.focus, tuple(self.steps), self.step, self.run,
                self.run_from, self.drag_from)

    # What the screen must show.

    def background(self):
        return vm.filled(self.fill) if self.fill is not None else self.bodies[self.body]

    def view(self):
        item = self.item
        if item is None:
            return vm.compose_view(self.background(), self.view_colour)
        return vm.compose_view(self.background(), self.view_colour, item.drawn, item.rect,
                               item.mode, 255 - self.track_bar)

    def export(self):
        item = self.item
        if item is None:
            return vm.export_file(None, None, None)
        return vm.export_file(item.drawn, item.rect, item.mode)

    # Focus and keys.

    def enabled(self, control):
        return {"btnSave": self.save_enabled, "TrackBar": self.track_bar_enabled,
                "btnBlend": self.blend_enabled}.get(control, True)

    def tab(self, backwards=False):
        stops = [c for c in TAB_ORDER if self.enabled(c)]
        here = stops.index(self.focus) if self.focus in stops else -1
        self.focus = stops[(here + (-1 if backwards else 1)) % len(stops)]

    # The handlers.

    def refresh_magnifier(self):
        self.magnifier_due = True

    def mouse_move(self, x, y):
        """ImageMouseMove: the zoom bar takes the focus, X is limited to 260, the magnifier
        follows."""
        self.focus = "ZoomBar"
        self.cursor = (min(x, vm.CURSOR_X_LIMIT), y)
        self.refresh_magnifier()

    def zoom_step(self, position):
        self.zoom = min(max(position, 1), 4)
        self.refresh_magnifier()

    def choose_body(self, index):
        if index == self.body:
            return  # selecting the selected item raises nothing
        self.body = index
        self.view_colour, self.fill, self.tag = vm.BLACK, None, 0
        self.refresh_magnifier()

    def click_view(self):
        if self.tag == 0:
            colour = vm.STANDARD_COLOURS[self.colour_row][1]
            self.view_colour, self.fill = colour, colour
            self.save_enabled = False
            self.tag = 1
        else:
            self.view_colour, self.fill = vm.BLACK, None
            if self.item is not None:
                self.save_enabled = True
            self.tag = 0
        self.refresh_magnifier()

    def set_track_bar(self, position):
        self.track_bar = min(max(position, 0), 255)

    def load(self, path, pixels):
        """A successful load: a fresh fitting at (0, 0) in blend mode at full opacity."""
        height, width = pixels.shape[:2]
        self.item_file = path
        self.item = Item(pixels, vm.apply_color_keys(pixels), "blend", (0, 0, width, height))
        self.track_bar = 0
        self.offset = [0, 0]
        # The arrows step from the value their edits show, "0" after a load.
        self.up_down = [0, 0]
        self.track_bar_enabled = self.blend_enabled = self.save_enabled = True
        self.steps, self.step, self.run, self.drag_from = [(0, 0)], 0, None, None

    def toggle_mode(self, reloaded):
        """btnBlendClick; reloaded is the file's pixels when entering transparent mode."""
        item = self.item
        if item.mode == "blend":
            item.read = reloaded
            item.drawn = reloaded
            item.mode = "transparent"
            self.track_bar_enabled = False
        else:
            item.drawn = vm.apply_color_keys(item.read)
            item.mode = "blend"
            self.track_bar_enabled = True
        self.refresh_magnifier()

    def step_offset(self, axis, direction, steps=1):
        """An arrow of UpX (axis 0) or UpY (axis 1) pressed steps times; UpY's value is the
        negated offset, so its upper arrow (direction 1) moves the item up."""
        value = min(max(self.up_down[axis] + direction * steps, -OFFSET_LIMIT), OFFSET_LIMIT)
        if value == self.up_down[axis]:
            return
        self.up_down[axis] = value
        self.offset[axis] = value if axis == 0 else -value
        self.place_item()
        self.note_step(("arrow", axis, direction))

    def place_item(self):
        height, width = self.item.drawn.shape[:2]
        left, top = self.offset
        self.item.rect = (left, top, left + width, top + height)

    def move_item(self, offset):
        """The item put at an offset through the arrow controls, as far as they go."""
        self.up_down = [min(max(offset[0], -OFFSET_LIMIT), OFFSET_LIMIT),
                        min(max(-offset[1], -OFFSET_LIMIT), OFFSET_LIMIT)]
        self.offset = [self.up_down[0], -self.up_down[1]]
        self.place_item()

    # Undo: each step is one arrow's run in one direction (clicks, holds and Ctrl+arrow keys
    # alike) or one drag; a step that ends where it began is none.

    def note_step(self, run):
        offset = tuple(self.offset)
        if run != self.run:
            if offset == self.steps[self.step]:
                return
            self.run, self.run_from = run, self.step
        del self.steps[self.run_from + 1:]
        if offset != self.steps[self.run_from]:
            self.steps.append(offset)
        self.step = len(self.steps) - 1

    def middle_press(self):
        """The middle button pressed on the view: a drag begins, a step of its own."""
        if self.item is not None:
            self.drag_from, self.run = tuple(self.offset), None

    def middle_drag(self, extent):
        """The pointer extent view pixels away from where the middle button went down."""
        if self.drag_from is not None:
            self.move_item((self.drag_from[0] + extent[0], self.drag_from[1] + extent[1]))
            self.note_step("drag")

    def undo(self, forward=False):
        """Ctrl+Z, or Ctrl+Shift+Z going forward: lets go of a dragged item."""
        if self.item is None:
            return
        self.run = self.drag_from = None
        step = self.step + (1 if forward else -1)
        if 0 <= step < len(self.steps):
            self.step = step
            self.move_item(self.steps[step])

    def exported(self, path):
        """The window after an export, written or failed: the body back, the magnifier blank;
        the file name follows a written file only."""
        self.view_colour, self.fill = vm.BLACK, None
        self.magnifier = None
        self.magnifier_due = False
        if path is not None:
            self.item_file = path


def distinct(states):
    """The states without repeats."""
    seen, result = set(), []
    for state in states:
        key = state.key()
        if key not in seen:
            seen.add(key)
            result.append(state)
    return result
