#!/usr/bin/python3
"""SIGINT, SIGTERM and SIGHUP sent to the window: it closes as its close button closes it, with
the status a close gives, and the Save they come into completes first. The item saved over is a
large original, so that its copy into the trash keeps the Save writing for a while:

- with the Save dialog open: the dialog is cancelled, the window closes, nothing is written;
- with a Save's error box open: the box is closed, then the window;
- at random moments right after the Save dialog is accepted, many times: the item holds its
  original or the export, whole; the trash holds the original once exactly when the item was
  replaced, with a description that agrees; nothing stray is left anywhere.

Usage: stop_signals_test.py <program> <man.body> <output folder> [--runs N] [--seed S]
"""

import os
import random
import shutil
import signal
import subprocess
import sys
import time

import numpy as np

import test_pictures as pictures
import view_model as vm
from harness import Failure, number_option, run_test, window

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from trash_check import read, strays, trash  # noqa: E402

RUNS = 24
SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
# An original of some 14 MB: its copy into the trash takes the Save tens of milliseconds.
ITEM_SIZE = (2200, 2200)
# Signals come this many seconds after the dialog is accepted, at most: on an idle machine the
# Save writes from about 25 ms to 40 ms after.
SIGNAL_WITHIN = 0.06


def where_it_waits(pid):
    """The program's threads' stacks, for a failure that leaves it running."""
    if not shutil.which("gdb"):
        return "no gdb to show where it waits"
    stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                            capture_output=True, text=True, timeout=60)
    return "where it waits:\n" + stacks.stdout


class Run:
    """One start of the program with the original item loaded, in a folder of its own."""

    def __init__(self, test, name, original):
        self.folder = os.path.join(test.tmp, name)
        os.makedirs(self.folder)
        self.item = os.path.join(self.folder, "item.bmp")
        with open(self.item, "wb") as f:
            f.write(original)
        self.original = original
        self.data = os.path.join(self.folder, "data")
        self.program = test.program(self.item, environment={"XDG_DATA_HOME": self.data})
        self.program.start()
        self.program.wait_idle()

    def open_save_dialog(self):
        self.program.key("ctrl+s")
        dialog = self.program.wait_window(window.SAVE_TITLE)
        self.program.wait_idle()
        return dialog

    def signal_and_end(self, sig, timeout=15):
        """Sends sig; the window must close with the status its close gives."""
        self.program.process.send_signal(sig)
        try:
            status = self.program.process.wait(timeout)
        except subprocess.TimeoutExpired:
            stacks = where_it_waits(self.program.process.pid)
            self.program.stop()
            raise Failure(f"still running {timeout} s after {sig.name}; {stacks}") from None
        if status != 0:
            raise Failure(f"status {status} after {sig.name}, where a close gives 0")

    def outcome(self):
        """'saved' or 'unchanged'; fails on a torn item, a trash out of order or a stray."""
        content = read(self.item)
        saved = content is not None and len(content) == vm.EXPORT_LENGTH and \
            content[:2] == b"BM" and content[22:26] == bytes.fromhex("13ffffff")
        if content != self.original and not saved:
            raise Failure(f"the item holds {len(content or b'')} bytes: neither the original "
                          "nor an export")
        entries, disorder = trash(self.data)
        if disorder:
            raise Failure(f"the trash is out of order: {disorder}")
        expected = [(self.original, self.item)] if saved else []
        if entries != expected:
            raise Failure(f"the trash holds {len(entries)} entries with the item "
                          f"{'saved' if saved else 'unchanged'}")
        left = strays(self.folder)
        if left:
            raise Failure(f"stray files: {left}")
        shutil.rmtree(self.folder)
        return "saved" if saved else "unchanged"


def check_dialog_open(test, original):
    run = Run(test, "dialog", original)
    run.open_save_dialog()
    run.signal_and_end(signal.SIGHUP)
    if run.outcome() != "unchanged":
        raise Failure("a signal with the Save dialog open saved the item")


def check_error_box_open(test, original):
    run = Run(test, "error-box", original)
    run.open_save_dialog()
    run.program.key("ctrl+a")
    run.program.type(os.path.join(run.folder, "missing", "out.bmp"))
    run.program.key("Return")
    run.program.wait_window(window.ERROR_TITLE)
    run.program.wait_idle()
    run.signal_and_end(signal.SIGTERM)
    run.outcome()


def check_during_save(test, original, runs, rng):
    """Signals at random moments after the Save dialog is accepted; the outcomes counted."""
    outcomes = {"saved": 0, "unchanged": 0}
    for number in range(runs):
        sig = SIGNALS[number % len(SIGNALS)]
        delay = rng.uniform(0, SIGNAL_WITHIN)
        try:
            run = Run(test, f"run-{number}", original)
            run.open_save_dialog()
            run.program.key("Return")
            time.sleep(delay)
            run.signal_and_end(sig)
            outcomes[run.outcome()] += 1
        except Failure as failure:
            raise Failure(f"run {number}, {sig.name} {delay * 1000:.0f} ms after the dialog "
                          f"was accepted: {failure}") from None
    return outcomes


def run(test):
    runs = number_option("--runs", RUNS)
    seed = number_option("--seed", random.randrange(1 << 30))
    print(f"seed {seed} (--seed {seed} repeats the delays)")
    rgb = pictures.random_rgb(np.random.default_rng(seed), *ITEM_SIZE)
    original_path = os.path.join(test.tmp, "original.bmp")
    pictures.write_bmp24(original_path, rgb)
    original = read(original_path)
    check_dialog_open(test, original)
    check_error_box_open(test, original)
    outcomes = check_during_save(test, original, runs, random.Random(seed))
    return runs, outcomes


if __name__ == "__main__":
    sys.exit(run_test(run, lambda result: f": {result[0]} signals into a Save, after which the "
                      f"item was saved {result[1]['saved']} times and left "
                      f"{result[1]['unchanged']} times, every time whole and nothing stray"))
