"""What the random session's actions share: the kinds of points a pointer goes to, and how a
pointer move reaches the model."""

import view_model as vm
from harness.window import CLIENT_SIZE, UNDER_MAGNIFIER, VIEW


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
            x, y = rng.randrange(CLIENT_SIZE[0]), rng.randrange(CLIENT_SIZE[1])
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
    over the view's own area reaches ImageMouseMove, and so does any move while the left button
    pressed on it is held, but no other (over the magnifier, no event arrives). A move to where
    the pointer is makes no move at all."""
    if moved is None:
        moved = session.move(x, y)
    if not moved:
        return
    if button == 1 or view_shows(x, y):
        session.each(lambda s: s.mouse_move(x - VIEW[0], y - VIEW[1]))


def set_focus(session, control):
    def change(state):
        state.focus = control
    session.each(change)
