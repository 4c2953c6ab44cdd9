"""What the random session does: each kind of action chooses its details at random (recorded in
a plain dictionary, so that a list of them replays the session), performs them through the real
input path, tells the model what the rules make of them, and checks the screen."""

from control_actions import (ArrowHold, ArrowPress, BodyChoice, ColourChoice, Keys, NudgeKeys,
                             TrackBarKeys, TrackBarMouse, UndoKeys, ZoomKeys)
from file_actions import Blend, Export, Load, PaintProgramSave
from pointer_actions import Drag, Move, ViewClick

ACTIONS = {"move": Move(), "view-click": ViewClick(), "drag": Drag(),
           "arrow": ArrowPress(), "arrow-hold": ArrowHold(), "nudge": NudgeKeys(),
           "undo": UndoKeys(), "track-keys": TrackBarKeys(),
           "track-mouse": TrackBarMouse(), "zoom-keys": ZoomKeys(), "body": BodyChoice(),
           "colour": ColourChoice(), "keys": Keys(), "load": Load(), "blend": Blend(),
           "export": Export(), "paint-save": PaintProgramSave()}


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
