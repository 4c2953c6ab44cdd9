"""Actions of the pointer over the view: moves, clicks and drags."""

from action_base import Action, in_view, point_elsewhere, point_in_view, report_move
from harness.window import UNDER_MAGNIFIER, VIEW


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
        session.program.click_here(button, 2 if kind == "double" else 1)
        if kind in ("single", "double"):  # the second press of a double click clicks nothing
            session.each(lambda s: s.click_view())
        if kind == "middle":  # a drag that goes nowhere, but a step of its own all the same
            session.each(lambda s: s.middle_press())
        session.check()


class Drag(Action):
    """A button pressed on the view, the pointer taken out of it (and maybe back), released; the
    middle button drags the item along."""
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
        if button == 2:
            session.each(lambda s: s.middle_press())
            # The magnifier's picture from the hover before the drag moves the item.
            session.check()
        for x, y in points[1:]:
            moved = session.move(x, y)
            if moved and button == 2:
                # The item moves before the magnifier follows the pointer.
                extent = (x - points[0][0], y - points[0][1])
                session.each(lambda s: s.middle_drag(extent))
            report_move(session, x, y, button, moved)
            # Qt keeps only the last of several moves that wait together, as a mouse's stream
            # of moves allows: each one here is a move the view must see.
            session.program.wait_idle()
            if button == 2:
                # A later move beyond the view moves the item without refreshing the magnifier:
                # its picture is the one this move left.
                session.check()
        # Before the release: what the pointer hovers afterwards may change what the magnifier
        # read beside the view.
        session.check()
        session.program.release(button)
        if button == 1 and in_view(*points[-1]):
            session.each(lambda s: s.click_view())
        session.check()
