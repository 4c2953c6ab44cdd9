"""What the random session does: each kind of action chooses its details at random (recorded in
a plain dictionary, so that a list of them replays the session), performs them through the real
input path, tells the model what the rules make of them, and checks the screen."""

import os

import numpy as np

import test_pictures as pictures
import view_model as vm
from xsession import Failure

VIEW = (8, 8)  # the view's place in the window's client area
UNDER_MAGNIFIER = (350, 192, 100)  # in view pixels
BUTTONS = {"btnLoad": (439, 402), "btnSave": (387, 402), "btnBlend": (212, 402)}
# The arrows by (axis, direction): UpX's left and right, UpY's lower and upper.
ARROWS = {(0, -1): (422, 373), (0, 1): (434, 373), (1, 1): (448, 368), (1, -1): (448, 379)}
RADIOS = [(31, 382), (31, 398), (88, 382), (88, 398)]  # Man, Woman, Elf (Man), Elf (Woman)
TRACK_BAR_Y = 326
ZOOM_BAR = (365, 326, 98)
LIST_SWATCH_X, LIST_TEXT_X, LIST_TOP, LIST_BOTTOM, LIST_PITCH = 265, 300, 357, 411, 14
WINDOW_SIZE = (471, 423)
LOAD_TITLE, SAVE_TITLE, ERROR_TITLE = "Load picture from :", "Save pisture to :", "Quillmere"


class Difference(Failure):
    """The screen or a file differs from the model."""


def handle_centre(position):
    """Where the transparency bar's thumb stands, in client pixels."""
    return 15 + position * 306 / 255


def in_view(x, y):
    """Client pixel (x, y) lies in the view's area (the part under the magnifier included)."""
    return 0 <= x - VIEW[0] < vm.VIEW_WIDTH and 0 <= y - VIEW[1] < vm.VIEW_HEIGHT


def under_magnifier(x, y):
    left, top, side = UNDER_MAGNIFIER
    return left <= x - VIEW[0] < left + side and top <= y - VIEW[1] < top + side


def view_shows(x, y):
    """The view itself is under the pointer there, not the magnifier."""
    return in_view(x, y) and not under_magnifier(x, y)


def point_in_view(rng, near_edge=False):
    """A client point over the view's visible part; near an edge the magnifier's square crosses
    the view's left, top or bottom edge."""
    while True:
        if near_edge:
            edge = rng.choice("ltb")
            x = rng.randrange(0, 24) if edge == "l" else rng.randrange(0, 300)
            y = rng.randrange(0, 24) if edge == "t" else \
                rng.randrange(270, 294) if edge == "b" else rng.randrange(0, 294)
        else:
            x, y = rng.randrange(0, vm.VIEW_WIDTH), rng.randrange(0, vm.VIEW_HEIGHT)
        if view_shows(x + VIEW[0], y + VIEW[1]):
            return x + VIEW[0], y + VIEW[1]


def point_elsewhere(rng):
    """A client point off the view: beside it in the window, over the magnifier, or outside the
    window (the screen ends some 180 pixels beyond each side)."""
    kind = rng.choice(["window", "magnifier", "outside"])
    while True:
        if kind == "magnifier":
            left, top, side = UNDER_MAGNIFIER
            return left + VIEW[0] + rng.randrange(side), top + VIEW[1] + rng.randrange(side)
        if kind == "window":
            x, y = rng.randrange(WINDOW_SIZE[0]), rng.randrange(WINDOW_SIZE[1])
        else:
            x, y = rng.randrange(-170, 640), rng.randrange(-170, 580)
        if not in_view(x, y):
            return x, y


class Action:
    weight = 1

    def choose(self, session):
        """The details of one such action, or None when it cannot be done now."""
        raise NotImplementedError

    def perform(self, session, action):
        raise NotImplementedError


def report_move(session, x, y, button=0, moved=None):
    """Moves the pointer to client (x, y), or tells the model of a move already made: a move
    over the view reaches ImageMouseMove, and so does any move while the left button pressed on
    it is held; a move with another button held counts only over the view's area. A move to
    where the pointer is makes no move at all."""
    if moved is None:
        moved = session.move(x, y)
    if not moved:
        return
    reported = button == 1 or (view_shows(x, y) if button == 0 else in_view(x, y))
    if reported:
        session.each(lambda s: s.mouse_move(x - VIEW[0], y - VIEW[1]))


def set_focus(session, control):
    def change(state):
        state.focus = control
    session.each(change)


class Move(Action):
    weight = 16

    def choose(self, session):
        rng = session.rng
        kind = rng.choice(["view", "view", "edge", "elsewhere"])
        if kind == "elsewhere":
            x, y = point_elsewhere(rng)
        else:
            x, y = point_in_view(rng, kind == "edge")
        return {"x": x, "y": y}

    def perform(self, session, action):
        report_move(session, action["x"], action["y"])
        session.check()


class ViewClick(Action):
    """A click on the view: single, double, right, middle, or on the magnifier over it."""
    weight = 8

    def choose(self, session):
        rng = session.rng
        kind = rng.choice(["single", "single", "double", "right", "middle", "magnifier"])
        if kind == "magnifier":
            left, top, side = UNDER_MAGNIFIER
            x, y = left + VIEW[0] + rng.randrange(side), top + VIEW[1] + rng.randrange(side)
        else:
            x, y = point_in_view(rng, rng.random() < 0.3)
        return {"kind": kind, "x": x, "y": y}

    def perform(self, session, action):
        kind = action["kind"]
        report_move(session, action["x"], action["y"])
        button = {"right": 3, "middle": 2}.get(kind, 1)
        if button == 1:
            session.left_press_guard()
        session.program.screen.click(button, 2 if kind == "double" else 1)
        if kind in ("single", "double"):  # the second press of a double click clicks nothing
            session.each(lambda s: s.click_view())
        session.check()


class Drag(Action):
    """A button pressed on the view, the pointer taken out of it (and maybe back), released."""
    weight = 8
    BUTTONS = {"left-button": 1, "middle-button": 2, "right-button": 3}

    def choose(self, session):
        rng = session.rng
        points = [point_in_view(rng)]
        for _ in range(rng.randrange(1, 4)):
            points.append(point_elsewhere(rng) if rng.random() < 0.7 else point_in_view(rng))
        return {"with": rng.choice(list(self.BUTTONS) + ["left-button"]), "points": points}

    def perform(self, session, action):
        button, points = self.BUTTONS[action["with"]], action["points"]
        report_move(session, *points[0])
        if button == 1:
            session.left_press_guard()
        session.program.press(button)
        for x, y in points[1:]:
            report_move(session, x, y, button)
        # Before the release: what the pointer hovers afterwards may change what the magnifier
        # read beside the view.
        session.check()
        session.program.release(button)
        if button == 1 and in_view(*points[-1]):
            session.each(lambda s: s.click_view())
        session.check()


class ArrowPress(Action):
    weight = 10

    def choose(self, session):
        rng = session.rng
        return {"axis": rng.randrange(2), "direction": rng.choice([-1, 1]),
                "times": rng.choice([1, 1, 1, 2, 3])}

    def perform(self, session, action):
        axis, direction, times = action["axis"], action["direction"], action["times"]
        session.program.move(*ARROWS[(axis, direction)])
        session.program.screen.click(1, times)
        session.note_left_press()
        if session.state.item is not None:
            for _ in range(times):
                session.each(lambda s: s.step_offset(axis, direction))
        session.check()


class ArrowHold(Action):
    """An arrow held down: it repeats steps of 1, how many depends on timing."""
    weight = 3

    def choose(self, session):
        if len(session.states) > 1 or session.state.item is None:
            return None
        rng = session.rng
        return {"axis": rng.randrange(2), "direction": rng.choice([-1, 1]),
                "seconds": round(rng.uniform(0.35, 1.0), 2)}

    def perform(self, session, action):
        axis, direction, seconds = action["axis"], action["direction"], action["seconds"]
        session.program.move(*ARROWS[(axis, direction)])
        session.program.press()
        session.program.wait_idle(seconds, quiet=seconds)
        session.program.release()
        session.note_left_press()
        most = 3 + int(seconds * 60)

        def steps(state):
            outcomes = []
            for count in range(1, most + 1):
                twin = state.copy()
                twin.step_offset(axis, direction, count)
                outcomes.append(twin)
            return outcomes
        session.each(steps)
        session.check()


class TrackBarKeys(Action):
    weight = 5
    KEYS = ["Left", "Right", "Home", "End"]

    def choose(self, session):
        state = session.state
        if state.focus != "TrackBar" or not state.track_bar_enabled:
            return None
        rng = session.rng
        return {"keys": [[rng.choice(self.KEYS), rng.randrange(1, 4)]
                         for _ in range(rng.randrange(1, 3))]}

    def perform(self, session, action):
        for key, times in action["keys"]:
            session.program.key(key, times)
            for _ in range(times):
                session.each(lambda s: s.set_track_bar(
                    {"Left": s.track_bar - 1, "Right": s.track_bar + 1, "Home": 0,
                     "End": 255}[key]))
        session.check()


class TrackBarMouse(Action):
    """A click on the transparency bar's channel (a page of 1 toward it), or its thumb dragged."""
    weight = 6

    def choose(self, session):
        rng = session.rng
        positions = [s.track_bar for s in session.states]
        if rng.random() < 0.5:
            if max(positions) - min(positions) > 4:
                return None
            return {"kind": "drag", "from": round(handle_centre(positions[0])),
                    "to": [rng.randrange(-30, 370) for _ in range(rng.randrange(1, 3))]}
        x = rng.randrange(10, 327)
        if any(abs(x - handle_centre(p)) < 20 for p in positions):
            return None
        return {"kind": "click", "x": x}

    def perform(self, session, action):
        program = session.program
        enabled = session.state.track_bar_enabled
        if action["kind"] == "click":
            x = action["x"]
            program.click(x, TRACK_BAR_Y)
            session.note_left_press()
            if enabled:
                session.each(lambda s: s.set_track_bar(
                    s.track_bar + (1 if x > handle_centre(s.track_bar) else -1)))
        else:
            start = action["from"]
            program.move(start, TRACK_BAR_Y)
            program.press()
            for x in action["to"]:
                program.move(x, TRACK_BAR_Y + 3)
            program.release()
            session.note_left_press()
            if enabled:
                moved = action["to"][-1] - start

                def landing(state):
                    guess = state.track_bar + round(moved * 255 / 306)
                    outcomes = []
                    for position in range(guess - 2, guess + 3):
                        twin = state.copy()
                        twin.set_track_bar(position)
                        outcomes.append(twin)
                    return outcomes
                session.each(landing)
        if enabled:
            set_focus(session, "TrackBar")
        session.check()


class ZoomKeys(Action):
    weight = 8
    KEYS = ["Left", "Right", "Home", "End"]

    def choose(self, session):
        if session.state.focus != "ZoomBar":
            return None
        rng = session.rng
        return {"keys": [rng.choice(self.KEYS) for _ in range(rng.randrange(1, 3))]}

    def perform(self, session, action):
        for key in action["keys"]:
            session.program.key(key)
            # Each key step redraws, also at an end where the position stays.
            session.each(lambda s: s.zoom_step({"Left": s.zoom - 1, "Right": s.zoom + 1,
                                                "Home": 1, "End": 4}[key]))
        session.check()


class BodyChoice(Action):
    weight = 5

    def choose(self, session):
        return {"index": session.rng.randrange(4)}

    def perform(self, session, action):
        index = action["index"]
        session.program.click(*RADIOS[index])
        session.note_left_press()
        session.each(lambda s: s.choose_body(index))
        set_focus(session, "grpGump")
        session.check()


def visible_rows(shot):
    """The colour list's rows that show whole, by their swatches: {row: centre y}."""
    column = shot[:, LIST_SWATCH_X]
    colours = {rgb: row for row, (_, rgb) in enumerate(vm.STANDARD_COLOURS)
               if rgb not in ((0, 0, 0), (255, 255, 255))}
    for y in range(LIST_TOP, LIST_BOTTOM - 10):
        row = colours.get(tuple(column[y].tolist()))
        if row is not None and tuple(column[y - 1].tolist()) == (0, 0, 0) and \
                (column[y:y + 10] == column[y]).all():
            first = y - 1 - row * LIST_PITCH  # the border's top of row 0
            rows = {}
            for r in range(16):
                top = first + r * LIST_PITCH
                if top >= LIST_TOP and top + 12 <= LIST_BOTTOM:
                    rows[r] = top + 6
            return rows
    return {}


class ColourChoice(Action):
    weight = 5
    KEYS = {"Up": -1, "Down": 1, "Home": -16, "End": 16}

    def choose(self, session):
        rng = session.rng
        kind = rng.choice(["click", "click", "ctrl-click", "keys"])
        if kind == "keys":
            if session.state.focus != "ColorListBox":
                return None
            return {"kind": kind, "keys": [rng.choice(list(self.KEYS))
                                           for _ in range(rng.randrange(1, 4))]}
        rows = visible_rows(session.program.shot())
        if kind == "ctrl-click":
            selected = session.state.colour_row
            return {"kind": kind, "row": selected, "y": rows[selected]} \
                if selected in rows else None
        if not rows:
            return None
        row = rng.choice(sorted(rows))
        return {"kind": kind, "row": row, "y": rows[row]}

    def perform(self, session, action):
        program = session.program
        if action["kind"] == "keys":
            for key in action["keys"]:
                program.key(key)
                step = self.KEYS[key]
                session.each(lambda s: setattr(s, "colour_row",
                                               min(max(s.colour_row + step, 0), 15)))
        else:
            program.move(LIST_TEXT_X, action["y"])
            if action["kind"] == "ctrl-click":
                program.screen.key_event("ctrl", True)
            program.screen.click()
            if action["kind"] == "ctrl-click":
                program.screen.key_event("ctrl", False)
            session.note_left_press()
            # A Ctrl+click on the selected row leaves it selected: one row always is.
            session.each(lambda s: setattr(s, "colour_row", action["row"]))
            set_focus(session, "ColorListBox")
        session.check()


class Keys(Action):
    """Tab and Shift+Tab, and Space and Enter where the focus is on no button."""
    weight = 8

    def choose(self, session):
        keys = ["Tab", "Tab", "shift+Tab"]
        if session.state.focus not in ("btnLoad", "btnSave", "btnBlend"):
            keys += ["space", "Return"]
        return {"key": session.rng.choice(keys)}

    def perform(self, session, action):
        key = action["key"]
        session.program.key(key)
        if "Tab" in key:
            session.each(lambda s: s.tab(backwards=key.startswith("shift")))
        session.check()


def trigger_button(session, action, button):
    """Clicks the button, or presses Space or Enter on it while it has the focus; True if the
    button was enabled and so clicked."""
    program = session.program
    trigger = action["trigger"]
    enabled = session.state.enabled(button)
    if trigger == "click":
        program.click(*BUTTONS[button])
        session.note_left_press()
        if enabled:
            set_focus(session, button)
    else:
        program.key({"space": "space", "enter": "Return"}[trigger])
    return enabled


def choose_trigger(session, button):
    triggers = ["click", "click"]
    if session.state.focus == button:
        triggers += ["space", "enter"]
    return session.rng.choice(triggers)


GOOD_KINDS = ["bmp24", "bmp24-top-down", "bmp8", "bmp8-top-down", "rle8", "bmp32", "large",
              "bmp-named-png", "link"]


class Load(Action):
    weight = 6

    def choose(self, session):
        rng = session.rng
        state = session.state
        kinds = GOOD_KINDS * 3 + list(pictures.FAILING_KINDS) + ["missing", "cancel", "again"]
        kind = rng.choice(kinds + (["export"] if session.exports else []))
        action = {"trigger": choose_trigger(session, "btnLoad"), "kind": kind,
                  "seed": rng.randrange(1 << 30), "name": f"i{len(session.actions)}"}
        if kind == "again":
            if state.item_file is None:
                return None
            action["path"] = state.item_file
        if kind == "export":
            action["path"] = rng.choice(session.exports)
        return action

    def write(self, session, action):
        """Writes the file the action loads; returns its path and the pixels it must give, or
        None if it must fail to load."""
        kind, rng = action["kind"], np.random.default_rng(action["seed"])
        if "path" in action:
            return action["path"], session.files.get(os.path.realpath(action["path"]))
        if kind in pictures.FAILING_KINDS:
            path = session.path(action["name"] + pictures.FAILING_KINDS[kind])
            pictures.write_failing_file(path, kind, rng)
            return path, None
        if kind == "missing":
            return session.path(action["name"] + ".bmp"), None
        large = kind == "large"
        width = int(rng.integers(453, 720) if large else rng.integers(1, 230))
        height = int(rng.integers(295, 460) if large else rng.integers(1, 200))
        extension = ".png" if kind == "bmp-named-png" else ".bmp"
        path = session.path(action["name"] + extension)
        if kind.startswith("bmp8"):
            pixels = pictures.write_bmp8(path, rng, width, height, kind.endswith("top-down"))
        elif kind == "rle8":
            pixels = pictures.write_rle8(path, rng, width, height)
        elif kind == "bmp32":
            pixels = pictures.write_bmp32(path, pictures.random_rgba(rng, width, height),
                                          bool(rng.integers(2)))
        else:
            pixels = pictures.write_bmp24(path, pictures.random_rgb(rng, width, height),
                                          kind == "bmp24-top-down")
        if kind == "link":  # a symbolic link to the picture, in another folder
            link = session.path(action["name"] + "-link.bmp")
            os.symlink(path, link)
            path = link
        session.files[os.path.realpath(path)] = pixels
        return path, pixels

    def perform(self, session, action):
        program = session.program
        kind = action["kind"]
        path, pixels = (None, None) if kind == "cancel" else self.write(session, action)
        if not trigger_button(session, action, "btnLoad"):
            session.check()
            return
        program.answer_file_dialog(LOAD_TITLE, path)
        if kind == "cancel":
            pass
        elif pixels is not None:
            session.each(lambda s: s.load(path, pixels))
        else:
            session.each(lambda s: setattr(s, "item_file", path))
            if os.path.exists(path):  # a name that names no file ends the load silently
                program.close_message_box(ERROR_TITLE)
        session.check(30 if kind == "large" else 10)


class Blend(Action):
    weight = 6

    def choose(self, session):
        rng = session.rng
        action = {"trigger": choose_trigger(session, "btnBlend")}
        state = session.state
        item = state.item
        reload_fails = item is not None and item.mode == "blend" and \
            session.files.get(os.path.realpath(state.item_file)) is None
        if not reload_fails and rng.random() < 0.4:
            # The pointer moves while the handler runs: the stale patch's way in.
            action["move_to"] = point_in_view(rng, near_edge=True)
        return action

    def perform(self, session, action):
        state = session.state
        clicked = trigger_button(session, action, "btnBlend")
        if "move_to" in action:
            moved = session.move(*action["move_to"])
        if clicked:
            item = state.item
            if item.mode == "blend":
                pixels = session.files.get(os.path.realpath(state.item_file))
                if pixels is None:
                    session.program.close_message_box(ERROR_TITLE)
                else:
                    session.each(lambda s: s.toggle_mode(pixels))
            else:
                session.each(lambda s: s.toggle_mode(None))
        if "move_to" in action:
            report_move(session, *action["move_to"], moved=moved)
        session.check(15)


class Export(Action):
    weight = 4
    TARGETS = ["new", "new", "no-extension", "proposal", "link", "missing-folder",
               "under-a-file", "cancel"]

    def choose(self, session):
        rng = session.rng
        action = {"trigger": choose_trigger(session, "btnSave"),
                  "target": rng.choice(self.TARGETS), "name": f"e{len(session.actions)}"}
        if action["target"] == "link":
            action["to-existing"] = rng.random() < 0.5
        return action

    def target(self, session, action):
        """The name typed (empty to keep the proposal), the file written, and whether writing
        must fail."""
        target, name = action["target"], action["name"]
        if target == "proposal":
            return "", session.state.item_file, False
        if target == "no-extension":
            return session.path(name), session.path(name), False
        if target == "link":  # to a file that exists, or to none yet
            link, destination = session.path(name + "-link.bmp"), session.path(name + ".bmp")
            if action.get("to-existing"):
                with open(destination, "wb") as f:
                    f.write(b"the user's own file")
            os.symlink(destination, link)
            return link, link, False
        if target == "missing-folder":
            return session.path(f"{name}-none/{name}.bmp"), None, True
        if target == "under-a-file":
            blocker = session.path(name + ".txt")
            open(blocker, "w").close()
            return os.path.join(blocker, name + ".bmp"), None, True
        return session.path(name + ".bmp"), session.path(name + ".bmp"), False

    def perform(self, session, action):
        program = session.program
        typed, written, fails = (None, None, False) if action["target"] == "cancel" else \
            self.target(session, action)
        if not trigger_button(session, action, "btnSave"):
            session.check()
            return
        program.answer_file_dialog(SAVE_TITLE, typed)
        if typed is None:
            session.check()
            return
        if fails:
            program.close_message_box(ERROR_TITLE)
        session.each(lambda s: s.exported(written))
        session.check(10)
        if written is not None:
            session.check_file(written)
            if action["target"] == "link" and not os.path.islink(written):
                raise Difference(f"{written} is no longer a symbolic link")
            session.exports.append(written)


ACTIONS = {"move": Move(), "view-click": ViewClick(), "drag": Drag(),
           "arrow": ArrowPress(), "arrow-hold": ArrowHold(), "track-keys": TrackBarKeys(),
           "track-mouse": TrackBarMouse(), "zoom-keys": ZoomKeys(), "body": BodyChoice(),
           "colour": ColourChoice(), "keys": Keys(), "load": Load(), "blend": Blend(),
           "export": Export()}


def choose_action(session):
    """A random action that can be done now; session.skip names kinds of action, and the keys
    and text values of their details, to leave out."""
    names = [n for n in ACTIONS if n not in session.skip]
    weights = [ACTIONS[n].weight for n in names]
    while True:
        name = session.rng.choices(names, weights)[0]
        action = ACTIONS[name].choose(session)
        if action is None:
            continue
        tags = set(action) | {v for v in action.values() if isinstance(v, str)}
        if not tags & session.skip:
            return {"do": name, **action}
