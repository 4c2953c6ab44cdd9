"""Actions that go through the files: loading, the drawing-mode switch that reads the file
again, and exporting."""

import os
import time

import numpy as np

import test_pictures as pictures
from action_base import Action, point_in_view, report_move, set_focus
from harness import Difference
from harness.window import BUTTONS, ERROR_TITLE, LOAD_TITLE, SAVE_TITLE
MOVE_AFTER_CLICK = 0.05  # seconds


# The keys that click a button from anywhere in the window.
SHORTCUTS = {"btnLoad": "ctrl+o", "btnSave": "ctrl+s"}


def trigger_button(session, action, button):
    """Clicks the button, presses Space or Enter on it while it has the focus, or presses its
    shortcut; True if the button was enabled and so clicked."""
    program = session.program
    trigger = action["trigger"]
    enabled = session.state.enabled(button)
    if trigger == "click":
        program.click(*BUTTONS[button])
        session.note_left_press()
        if enabled:
            set_focus(session, button)
    elif trigger == "shortcut":
        program.key(SHORTCUTS[button])
    else:
        program.key({"space": "space", "enter": "Return"}[trigger])
    return enabled


def choose_trigger(session, button):
    triggers = ["click", "click"]
    if session.state.focus == button:
        triggers += ["space", "enter"]
    if button in SHORTCUTS:
        triggers.append("shortcut")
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
            action["path"] = os.path.relpath(state.item_file, session.folder)
        if kind == "export":
            action["path"] = os.path.relpath(rng.choice(session.exports), session.folder)
        return action

    def write(self, session, action):
        """Writes the file the action loads; returns its path and the pixels it must give, or
        None if it must fail to load."""
        kind, rng = action["kind"], np.random.default_rng(action["seed"])
        if "path" in action:  # relative to the session's folder, so that a replay finds it
            path = session.path(action["path"])
            return path, session.files.get(os.path.realpath(path))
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
            if action["trigger"] == "click":
                # Qt may drop a button's click when the pointer leaves too soon after the
                # release (a motion taken before the release); no hand is that quick.
                time.sleep(MOVE_AFTER_CLICK)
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
