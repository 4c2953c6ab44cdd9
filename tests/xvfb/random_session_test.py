#!/usr/bin/python3
"""A seeded random session in the real window: the program on the harness's desktop (Xvfb with
openbox), driven as a user drives it, and after every action the view and the magnifier on the
screen, and every exported file byte for byte, compared with what session_model says.

Usage: random_session_test.py PROGRAM BODIES_FOLDER OUTPUT_FOLDER [--seed N|new]
           [--actions N] [--sessions K] [--max-seconds S] [--skip KIND,...]
           [--replay ACTIONS.json]

Each session starts the program afresh. The seed is printed first; --seed new draws a fresh one,
so that each run explores new ground, and --seed N runs it again. A difference stops the run with
the seed and the list of actions, written to OUTPUT_FOLDER/actions-SEED.json; --replay performs
such a list again.
"""

import argparse
import json
import os
import random
import shutil
import sys
import tempfile
import time

import test_pictures as pictures
from actions import ACTIONS, choose_action
from harness import Failure, Program, Session, open_desktop

BODY_FILES = ["man.body", "woman.body", "elf-man.body", "elf-woman.body"]


def run_session(desktop, program_path, bodies, out, seed, count, replay, skip, deadline,
                verbose):
    """One session; returns the number of actions done."""
    rng = random.Random(seed)
    folder = tempfile.mkdtemp(prefix="q")
    program = Program(desktop, program_path, folder)
    session = Session(program, bodies, folder, out, rng, ACTIONS, skip, verbose)
    try:
        session.start()
        planned = replay if replay is not None else [None] * count
        for action in planned:
            if time.monotonic() > deadline:
                break
            session.perform(action or choose_action(session))
        program.close()
        return len(session.actions)
    except Failure as failure:
        name = os.path.join(out, f"actions-{seed}.json")
        with open(name, "w") as f:
            json.dump(session.actions, f, indent=1)
        lines = "\n".join(f"  {i + 1}. {json.dumps(a)}" for i, a in enumerate(session.actions))
        raise Failure(f"seed {seed}, after action {len(session.actions)}: {failure}\n"
                      f"actions:\n{lines}\nreplay: {sys.argv[0]} {program_path} "
                      f"<bodies> <out> --seed {seed} --replay {name}") from None
    finally:
        program.stop()
        shutil.rmtree(folder)


def seed_argument(text):
    return random.SystemRandom().randrange(1, 2**31) if text == "new" else int(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("bodies")
    parser.add_argument("out")
    parser.add_argument("--seed", type=seed_argument, default=1,
                        help="the first session's seed, or 'new' for one drawn now")
    parser.add_argument("--actions", type=int, default=200)
    parser.add_argument("--sessions", type=int, default=1)
    parser.add_argument("--max-seconds", type=float, default=float("inf"))
    parser.add_argument("--skip", default="",
                        help="kinds of action, and the words of their details, left out")
    parser.add_argument("--replay", help="a list of actions written by a failed run")
    parser.add_argument("--verbose", action="store_true", help="print each action as it is done")
    args = parser.parse_args()
    print(f"seed {args.seed}", flush=True)
    os.makedirs(args.out, exist_ok=True)
    bodies = [pictures.read_body(os.path.join(args.bodies, name)) for name in BODY_FILES]
    replay = json.load(open(args.replay)) if args.replay else None
    skip = [kind for kind in args.skip.split(",") if kind]
    started = time.monotonic()
    deadline = started + args.max_seconds
    done = 0
    try:
        with open_desktop(args.out) as desktop:
            for session in range(args.sessions):
                done += run_session(desktop, args.program, bodies, args.out, args.seed + session,
                                    args.actions, replay, skip, deadline, args.verbose)
                if time.monotonic() > deadline:
                    break
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    minutes = (time.monotonic() - started) / 60
    print(f"PASS: {done} actions in {minutes:.1f} min ({done / minutes:.0f} a minute), seeds "
          f"{args.seed}..{args.seed + args.sessions - 1}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
