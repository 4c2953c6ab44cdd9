#!/usr/bin/python3
"""The item follows its file while a paint program saves it, in the real window, every step read
from the X server's screen: the item loaded, moved to (5, 0) and faded; then saved in each way a
paint program saves, in blend mode and in transparent mode, each time the new picture appearing
at (5, 0) with the same fade and mode, and nothing but the old picture on the screen while a save
is under way; a broken save keeping the item and its message waiting until the window is
activated again; Save over the item file changing nothing on the screen.

Usage: follow_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import subprocess
import sys
import time

import numpy as np

import paint_program as paint
import test_pictures as pictures
import view_model as vm
from harness import Failure, Screenshots, run_test, view_difference, window, with_program, write_png
from harness.desktop import end_with_test

FIT = (5, 0)
FADE = 60  # track bar steps to the right: master alpha 195


class Fitting:
    """The item as the paint program last saved it, and the fit the window must keep."""

    def __init__(self, test, program, rng):
        self.test, self.program, self.rng = test, program, rng
        self.screenshots = Screenshots(program, test.out)
        self.file = os.path.join(test.tmp, "item.bmp")
        self.size = (70, 50)
        self.rgb = pictures.random_rgb(rng, *self.size)
        pictures.write_bmp24(self.file, self.rgb)
        self.mode = "blend"
        self.steps = 0

    def expected(self):
        views = vm.Views(self.test.body, pictures.opaque(self.rgb))
        return views.view(offset=FIT, mode=self.mode, alpha=255 - FADE)

    def expect(self, what):
        self.steps += 1
        self.screenshots.expect_view(f"{self.steps}-{what}", self.expected())

    def keeps_showing(self, seconds, what):
        """For a while, every look at the screen finds the view as expected, whole."""
        expected = self.expected()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            shot = self.program.shot()
            difference = view_difference(shot, expected)
            if difference:
                write_png(os.path.join(self.test.out, "unexpected.png"), shot)
                raise Failure(f"{what}: {difference}")
            time.sleep(0.02)

    def paint_program_saves(self, way):
        """Saves a new picture, of the same size when the way overwrites the old file as it
        lies, and waits for it at the fit."""
        if way != "two-pieces-overwriting":
            self.size = (int(self.rng.integers(40, 120)), int(self.rng.integers(30, 90)))
        rgb = pictures.random_rgb(self.rng, *self.size)
        paint.save(self.file, pictures.bmp24_bytes(rgb), way,
                   lambda seconds: self.keeps_showing(seconds, f"while saving {way}"))
        self.rgb = rgb
        self.expect(f"{way}-{self.mode}")

    def switch_mode(self):
        self.program.click_each(*window.BUTTONS["btnBlend"], 1)
        self.mode = "transparent" if self.mode == "blend" else "blend"
        self.expect(self.mode)


def click_title_bar(test, program):
    """Comes back to the window as a user does: a click on its title bar."""
    _, _, top, _ = test.desktop.frame_extents(program.window)
    test.desktop.move(program.left + 150, program.top - top // 2)
    time.sleep(0.05)
    test.desktop.button(1, True)
    test.desktop.button(1, False)


def broken_save_waits_for_activation(test, program, fitting):
    """Another program has the keyboard while the item file is left broken: the item stays and
    nothing pops up until the window is activated again, when the message shows."""
    other = subprocess.Popen(["xmessage", "-geometry", "+700+600", "the paint program"],
                             env=dict(os.environ, **test.desktop.environment()),
                             stderr=subprocess.DEVNULL, preexec_fn=end_with_test)
    try:
        program.wait_window("xmessage")
        time.sleep(0.5)  # the window manager hands it the keyboard
        with open(fitting.file, "wb") as f:
            f.write(pictures.bmp24_bytes(fitting.rgb)[:100])
        fitting.keeps_showing(3, "after a broken save")
        titles = [name for _, name in program.windows()]
        if window.ERROR_TITLE in titles:
            raise Failure(f"a message over the paint program: {titles}")
        click_title_bar(test, program)
        program.close_message_box(window.ERROR_TITLE, timeout=10)
        fitting.expect("broken-save-told")
    finally:
        other.kill()
        other.wait()


def run_session(program, test):
    fitting = Fitting(test, program, np.random.default_rng(20))
    program.start()
    program.load(fitting.file)
    loaded = vm.Views(test.body, pictures.opaque(fitting.rgb)).view(offset=(0, 0))
    fitting.screenshots.expect_view("0-loaded", loaded)
    program.click_each(*window.ARROWS[(0, 1)], FIT[0])
    program.click_each(258, window.TRACK_BAR_Y, 1)  # the track bar takes the keys
    program.key("Home")
    program.key("Right", FADE)
    fitting.expect("fitted")

    for way in paint.WAYS:
        fitting.paint_program_saves(way)
    fitting.switch_mode()
    for way in paint.WAYS:
        fitting.paint_program_saves(way)
    fitting.switch_mode()  # the fade is still there

    broken_save_waits_for_activation(test, program, fitting)
    fitting.paint_program_saves("rename-over")  # followed still

    program.save("")  # the proposal: the item file itself
    if os.path.getsize(fitting.file) != vm.EXPORT_LENGTH:
        raise Failure("Save did not write the item file")
    fitting.keeps_showing(1.5, "after Save over the item file")
    fitting.paint_program_saves("in-place")
    program.close()
    return fitting.steps


if __name__ == "__main__":
    sys.exit(run_test(with_program(run_session), lambda steps: f", {steps} views checked"))
