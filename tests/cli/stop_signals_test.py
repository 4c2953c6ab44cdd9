#!/usr/bin/env python3
"""SIGINT, SIGTERM and SIGHUP sent to the export command and to the export list at a random
moment of their run, many times over, each export replacing an original that goes to the trash.
After every run:

1. every output holds its original or its export, whole, and the list's replaced outputs are its
   first lines: the list stopped after the line under way;
2. the trash holds exactly the originals replaced, each with a description that agrees with it;
3. nothing stray is left, in the outputs' folder or in the trash;
4. the status is 128 + the signal once the program had begun (the signal's own end before it
   could handle it, with nothing changed yet), or 0 when every export was done before it came;
   no failure was reported.

Usage: stop_signals_test.py PROGRAM ITEM [--runs N] [--seed S]
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from bitmap_file import bitmap  # noqa: E402
from trash_check import read, strays, trash  # noqa: E402

SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
LINES = 12


def original(number):
    """A 24-bit 8 × 8 bitmap of its own for each output, which is no earlier export."""
    return bitmap(8, 8, 24, bytes((number * 7 + i) % 256 for i in range(8 * 8 * 3)))


class Scene:
    """One run's folder: the item, the outputs (each an original at first) and the trash."""

    def __init__(self, root, item, count):
        self.root = root
        os.makedirs(os.path.join(root, "out"))
        shutil.copyfile(item, os.path.join(root, "item.bmp"))
        self.outputs = [os.path.join(root, "out", f"{n}.bmp") for n in range(count)]
        self.originals = [original(n) for n in range(count)]
        for path, content in zip(self.outputs, self.originals):
            with open(path, "wb") as f:
                f.write(content)
        with open(os.path.join(root, "list.txt"), "w") as f:
            for n in range(count):
                f.write(f"item.bmp {n} {-n} out/{n}.bmp\n")

    def environment(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=self.root, XDG_DATA_HOME=os.path.join(self.root, "data"))
        return env

    def command(self, program, single):
        if single:
            return [program, "--export", "item.bmp", "--offset", "0,0", "--output", "out/0.bmp"]
        return [program, "--export-list", "list.txt"]

    def run(self, program, single, delay=None, sig=None):
        """Runs the command, signalled after delay seconds; its status, whether it had ended
        before the signal, and its standard error."""
        process = subprocess.Popen(self.command(program, single), cwd=self.root,
                                   env=self.environment(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        ended_before = True
        if delay is not None:
            time.sleep(delay)
            ended_before = process.poll() is not None
            if not ended_before:
                process.send_signal(sig)
        _, stderr = process.communicate(timeout=60)
        return process.returncode, ended_before, stderr.decode(errors="replace")


def check(scene, exports, status, ended_before, sig, stderr):
    """The problems found after one run, and how many outputs the run replaced."""
    problems = []
    states = []
    for path, old, new in zip(scene.outputs, scene.originals, exports):
        content = read(path)
        states.append("new" if content == new else "old" if content == old else "torn")
    done = states.count("new")
    if states != ["new"] * done + ["old"] * (len(states) - done):
        problems.append(f"the outputs are {states}: torn, or not the list's first lines")
    entries, disorder = trash(os.path.join(scene.root, "data"))
    problems += disorder
    kept = sorted((content, path) for content, path in entries)
    expected = sorted(zip(scene.originals[:done], scene.outputs[:done]))
    if kept != expected:
        problems.append(f"the trash holds {len(kept)} entries, not the {done} originals "
                        "replaced")
    problems += [f"stray {path}" for path in strays(scene.root)]
    everything = done == len(states)
    allowed = {0} if ended_before else {128 + sig, *({0} if everything else ()),
                                        *({-sig} if done == 0 else ())}
    if status not in allowed:
        problems.append(f"status {status} after {sig.name} with {done} of {len(states)} done")
    if stderr:
        problems.append(f"reported {stderr!r}")
    return problems, done


def run_kind(program, item, work, single, runs, rng):
    """Runs the export (single) or the list, signalled at random moments; returns the failures
    and the counts."""
    count = 1 if single else LINES
    work = os.path.join(work, "export" if single else "list")
    clean = Scene(os.path.join(work, "clean"), item, count)
    start = time.monotonic()
    status, _, stderr = clean.run(program, single)
    length = time.monotonic() - start
    if status != 0:
        raise RuntimeError(f"the clean run failed: {stderr}")
    exports = [read(path) for path in clean.outputs]
    failures, during, stopped_mid_list = [], 0, 0
    for number in range(runs):
        sig = SIGNALS[number % len(SIGNALS)]
        delay = rng.uniform(0, length * 1.2)
        scene = Scene(os.path.join(work, f"run-{number}"), item, count)
        status, ended_before, stderr = scene.run(program, single, delay, sig)
        problems, done = check(scene, exports, status, ended_before, sig, stderr)
        during += not ended_before
        stopped_mid_list += 0 < done < count
        if problems:
            failures.append(f"run {number}, {sig.name} after {delay * 1000:.0f} ms: " +
                            "; ".join(problems))
        else:
            shutil.rmtree(scene.root)
    what = "export" if single else f"list of {count}"
    print(f"{what}: {runs} runs, {during} signalled while running, {stopped_mid_list} stopped "
          f"part way; clean run {length * 1000:.0f} ms; {len(failures)} failed")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("item")
    parser.add_argument("--runs", type=int, default=60)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    print(f"seed {seed} (--seed {seed} repeats the delays)")
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="stop-signals-")
    failures = []
    for single in (False, True):
        failures += run_kind(args.program, args.item, work, single, args.runs, rng)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        print(f"the failing runs are kept in {work}", file=sys.stderr)
        return 1
    shutil.rmtree(work)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
