"""The random session's view of one run of the program: the actions done so far, the states the
window may be in by the model's rules, and the screen and the exported files checked against
them."""

import json
import os
import sys
import time

import numpy as np

import session_model as sm
import view_model as vm

from . import window as w
from .compare import describe, magnifier_on, view_difference, write_png
from .desktop import Failure


class Difference(Failure):
    """The screen or a file differs from the model."""


class Session:
    """One run of the program: the actions done so far and the states the window may be in."""

    def __init__(self, program, bodies, folder, out, rng, action_kinds, skip=(), verbose=False):
        self.program = program
        self.action_kinds = action_kinds  # each kind of action by the name an action gives it
        self.verbose = verbose
        self.states = [sm.State(bodies)]
        self.folder = folder  # where the session's files live
        self.out = out
        self.rng = rng
        self.skip = set(skip)
        self.files = {}  # full path: the item pixels reading it gives, or None if it fails
        self.window_colour = None
        self.before = None  # the screen as the last check saw it
        self.last_left_press = -1.0
        self.actions = []
        self.exports = []  # the files written by exports, which a load may read back

    # Paths.

    def path(self, name):
        return os.path.join(self.folder, name)

    # The model.

    def each(self, change):
        """Applies change to every state; a change may return several states in place of one."""
        result = []
        for state in self.states:
            outcome = change(state)
            result.extend([state] if outcome is None else outcome)
        self.states = sm.distinct(result)
        if len(self.states) > 400:
            raise Failure(f"the tester follows {len(self.states)} possible states")

    @property
    def state(self):
        """The state the choices are made from; the possible states differ only in numbers that
        no choice depends on."""
        return self.states[0]

    # Input with the timing rules of the desktop.

    def left_press_guard(self):
        """A left press too soon after the last one would make a double click of the two."""
        wait = self.last_left_press + 0.6 - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        self.note_left_press()

    def note_left_press(self):
        self.last_left_press = time.monotonic()

    def move(self, x, y):
        """Moves the pointer; True if that is a move at all (the pointer was elsewhere)."""
        moved = self.program.pointer != (x, y)
        self.program.move(x, y)
        return moved

    # Comparing the screen with the model.

    def expected_magnifier(self, state, shot, beside=None):
        """The magnifier's picture: after a refresh, the view as the screen shows it now and the
        window beside it as the screen showed it then (beside: now, or before the action, since
        a control beside the view may repaint after the refresh within the same action, as a
        hovered one does when the pointer leaves it for the view) around the cursor, the
        window's colour beyond its client area, enlarged."""
        if not state.magnifier_due:
            if state.magnifier is None:
                return vm.blank_magnifier(self.window_colour)
            return state.magnifier
        left, top, side = vm.source_rect(state.cursor, state.zoom)
        left, top = left + w.VIEW[0], top + w.VIEW[1]
        square = np.empty((side, side, 3), np.uint8)
        square[:] = self.window_colour
        for source, (x0, y0, x1, y1) in (
                (shot if beside is None else beside, (0, 0, shot.shape[1], shot.shape[0])),
                (shot, (w.VIEW[0], w.VIEW[1], w.VIEW[0] + vm.VIEW_WIDTH,
                        w.VIEW[1] + vm.VIEW_HEIGHT))):
            x0, y0 = max(left, x0), max(top, y0)
            x1, y1 = min(left + side, x1), min(top + side, y1)
            if x0 < x1 and y0 < y1:
                square[y0 - top:y1 - top, x0 - left:x1 - left] = source[y0:y1, x0:x1]
        return vm.magnified(square)

    def difference(self, state, shot, views, magnifier=True):
        """What differs between the screen and the state (its view, and its magnifier unless
        told otherwise), or None."""
        difference = view_difference(shot, views[id(state)])
        if difference or not magnifier:
            return difference
        actual = magnifier_on(shot)
        expected = self.expected_magnifier(state, shot)
        differ = (actual != expected).any(axis=2)
        if state.magnifier_due and self.before is not None:
            earlier = self.expected_magnifier(state, shot, self.before)
            differ &= (actual != earlier).any(axis=2)
        if differ.any():
            return describe("magnifier", differ, actual, expected)
        return None

    def check(self, timeout=8.0, magnifier=True):
        """Waits until the screen shows one of the possible states, twice in a row, and keeps
        the states it shows; a difference that lasts until the timeout fails. Without
        magnifier, only the view is compared."""
        views = {id(state): state.view() for state in self.states}
        deadline = time.monotonic() + timeout
        confirmed = None
        while True:
            self.program.wait_idle(max(deadline - time.monotonic(), 0.1))
            shot = self.program.shot()
            others = [name for _, name in self.program.windows() if name != self.program.caption]
            matching = [] if others else \
                [s for s in self.states if self.difference(s, shot, views, magnifier) is None]
            if matching and confirmed is not None and \
                    [id(s) for s in matching] == [id(s) for s in confirmed]:
                for state in matching:
                    if state.magnifier_due:
                        state.magnifier = magnifier_on(shot).copy()
                        state.magnifier_due = False
                self.states = matching
                self.before = shot
                return shot
            confirmed = matching or None
            if time.monotonic() > deadline:
                self.fail_on_screen(shot, views, others, magnifier)
            time.sleep(0.03)

    def fail_on_screen(self, shot, views, others, magnifier):
        write_png(os.path.join(self.out, "screen.png"), shot)
        state = self.states[0]
        write_png(os.path.join(self.out, "expected-view.png"), views[id(state)])
        write_png(os.path.join(self.out, "expected-magnifier.png"),
                  self.expected_magnifier(state, shot))
        if others:
            raise Difference(f"windows open beside the main window: {others}")
        raise Difference("; ".join(sorted({self.difference(s, shot, views, magnifier)
                                           for s in self.states})))

    def check_file(self, path):
        """The exported file must hold one possible state's export, byte for byte."""
        data = open(path, "rb").read() if os.path.isfile(path) else None
        matching = [s for s in self.states if s.export() == data]
        if not matching:
            expected = self.states[0].export()
            if data is None:
                raise Difference(f"no file {path} written")
            if len(data) != len(expected):
                raise Difference(f"{path}: {len(data)} bytes, expected {len(expected)}")
            first = next(i for i in range(len(data)) if data[i] != expected[i])
            pixel = (first - 54) // 4
            raise Difference(f"{path}: byte {first} is {data[first]}, expected "
                             f"{expected[first]} (pixel ({pixel % vm.BODY_WIDTH}, "
                             f"{pixel // vm.BODY_WIDTH}))")
        self.states = matching
        self.files[os.path.realpath(path)] = vm.exported_pixels(data)

    # Running.

    def start(self):
        self.program.start()
        self.program.wait_idle()
        # The window's own colour, which the magnifier shows when blank.
        self.window_colour = tuple(self.program.shot()[2, 2].tolist())
        self.check(30)

    def perform(self, action):
        self.actions.append(action)
        started = time.monotonic()
        self.action_kinds[action["do"]].perform(self, action)
        if self.verbose:
            print(f"{len(self.actions)}. {json.dumps(action)} ({time.monotonic() - started:.2f} s,"
                  f" {len(self.states)} possible states)", file=sys.stderr, flush=True)
