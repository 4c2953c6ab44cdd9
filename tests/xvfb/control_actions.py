"""Actions on the controls beside the view: the arrows, the two track bars, the body, the
colour list, and the keys that move the focus."""

import time

import view_model as vm
from action_base import Action, set_focus
from harness.window import (ARROWS, LIST_BOTTOM, LIST_PITCH, LIST_SWATCH_X, LIST_TEXT_X, LIST_TOP,
                            RADIOS, TRACK_BAR_Y, handle_centre)


class ArrowPress(Action):
    weight = 10

    def choose(self, session):
        rng = session.rng
        return {"axis": rng.randrange(2), "direction": rng.choice([-1, 1]),
                "times": rng.choice([1, 1, 1, 2, 3])}

    def perform(self, session, action):
        axis, direction, times = action["axis"], action["direction"], action["times"]
        session.program.click_each(*ARROWS[(axis, direction)], times)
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
        time.sleep(seconds)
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


class NudgeKeys(Action):
    """Ctrl with an arrow key steps the item as a click on the matching arrow does, with Shift
    by ten pixels, whatever control has the focus."""
    weight = 5
    KEYS = {"Left": (0, -1), "Right": (0, 1), "Up": (1, 1), "Down": (1, -1)}

    def choose(self, session):
        # Without an item the keys go to the focused control, whose arrow keys differ from one
        # desktop to the next.
        if session.state.item is None:
            return None
        rng = session.rng
        keys = []
        for _ in range(rng.randrange(1, 4)):
            keys.append(("ctrl+shift+" if rng.random() < 0.3 else "ctrl+") +
                        rng.choice(list(self.KEYS)))
        return {"keys": keys}

    def perform(self, session, action):
        for key in action["keys"]:
            session.program.key(key)
            axis, direction = self.KEYS[key.rsplit("+", 1)[1]]
            steps = 10 if "shift" in key else 1
            session.each(lambda s: s.step_offset(axis, direction, steps))
        session.check()


class UndoKeys(Action):
    """Ctrl+Z and Ctrl+Shift+Z, whatever control has the focus."""
    weight = 5

    def choose(self, session):
        rng = session.rng
        return {"keys": [rng.choice(["ctrl+z", "ctrl+z", "ctrl+shift+z"])
                         for _ in range(rng.randrange(1, 4))]}

    def perform(self, session, action):
        for key in action["keys"]:
            session.program.key(key)
            session.each(lambda s: s.undo(forward="shift" in key))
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
            # Where the thumb lands is known to a few positions: each possible state gives five.
            if max(positions) - min(positions) > 4 or len(session.states) > 8:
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
                program.key_down("ctrl")
            program.click_here()
            if action["kind"] == "ctrl-click":
                program.key_up("ctrl")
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
