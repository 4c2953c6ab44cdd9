#!/usr/bin/env python3
"""Every system call by which an export changes the disk, for each kind of file it writes, and
at each of them the program killed, or the call failed with each error the disk can give there.
After every run the disk is checked:

1. every name of the file holds the old content or the new one, whole;
2. once the file has changed, the picture it replaced (if it was not an earlier export) is in
   the trash, whole, with a description that agrees with it; whatever the trash holds is whole;
3. a failure leaves the old content;
4. no trash entry shares its file with a live name;
5. nothing stray is left (after a kill, at most the one hidden file a rename was about to move,
   which the next export into that folder removes);
6. the exit status and the message say what happened: 0 only when the new content is in place
   and the old one kept.

The calls are found, and the faults put in, with strace: it stops the real program at the real
system calls, whichever part of the program or of the C library makes them, so that no call can
escape the count by not going through a seam of ours. The trace of the clean run also shows the
order of the calls: the replaced picture and its description are synced in the trash before the
first call that changes the file.

Usage: crash_points.py PROGRAM ITEM KIND [--keep DIR]
Kinds: new, plain, earlier-export, frame-original, hard-linked, read-only-folder, symbolic-link,
other-file-system. Exit status 77 when the kind cannot be made here (a mount refused, say).
A failing run is kept under --keep (default: the system's temporary folder) with the strace
command that repeats it.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from bitmap_file import bitmap  # noqa: E402
from trash_check import HIDDEN, path_in, read, trash_contents  # noqa: E402

SKIP = 77

# The calls that change the disk, and the errors each of them can give there (their manual
# pages); an open counts when it creates or opens for writing.
ERRORS = {
    "write": ["EIO", "ENOSPC", "EDQUOT", "EFBIG"],
    "pwrite64": ["EIO", "ENOSPC", "EDQUOT", "EFBIG"],
    "fsync": ["EIO", "ENOSPC", "EDQUOT"],
    "fdatasync": ["EIO", "ENOSPC", "EDQUOT"],
    "openat": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "mkdir": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "linkat": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "renameat": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "renameat2": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "rename": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "link": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "unlinkat": ["EIO", "EACCES", "EPERM"],
    "unlink": ["EIO", "EACCES", "EPERM"],
    "fchmod": ["EIO", "EPERM"],
    "fchown": ["EIO", "EPERM"],
    "fsetxattr": ["EIO", "ENOSPC", "EDQUOT", "EACCES", "EPERM"],
    "fremovexattr": ["EIO", "EACCES", "EPERM"],
    "fallocate": ["EIO", "ENOSPC", "EDQUOT", "EFBIG", "EPERM"],
    "ftruncate": ["EIO", "EFBIG", "EACCES", "EPERM"],
}
WRITE_INTENT = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TMPFILE", "O_TRUNC")
LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)")
FD_PATH = re.compile(r"^-?\d+<([^>]*)>")


class Scene:
    """The files of one run, made anew for each: the item, and the file an export writes."""

    def __init__(self, kind, root, item, folder):
        self.kind = kind
        self.root = root
        self.data_home = os.path.join(root, "data")
        os.makedirs(folder)
        self.folder = folder
        self.item = os.path.join(root, "item.bmp")
        shutil.copyfile(item, self.item)
        self.pristine_item = self.item
        self.target = os.path.join(folder, "sword.bmp")
        self.output = self.target
        self.names = [self.target]
        self.old = None
        self.original = True
        self.locked = False
        if kind == "new":
            self.original = False
        elif kind == "plain":
            # Save over the item itself, as the dialog proposes.
            self.item = self.target
            shutil.copyfile(item, self.target)
        elif kind == "earlier-export":
            self.original = False
        elif kind == "frame-original":
            # A picture drawn on a full frame: the export's size and bits, rows bottom first.
            pixels = bytes(b for i in range(260 * 237) for b in (i % 251, i % 241, 40, 255))
            self.write_old(bitmap(260, 237, 32, pixels))
        else:
            self.write_old(bitmap(40, 30, 24, bytes(range(256)) * 14 + bytes(16)))
        if kind == "hard-linked":
            self.names.append(os.path.join(folder, "sword-copy.bmp"))
            os.link(self.target, self.names[1])
        elif kind == "symbolic-link":
            self.output = os.path.join(root, "sword-link.bmp")
            os.symlink(os.path.relpath(self.target, root), self.output)
            self.names.append(self.output)
        elif kind == "read-only-folder":
            self.locked = lock_folder(folder)
            if not self.locked:
                raise SkipKind("cannot make a folder read-only here")
        if self.old is None and os.path.exists(self.target):
            self.old = read(self.target)
        # The names the folder may hold: those it holds now, and the file.
        self.allowed_names = set(os.listdir(folder)) | {os.path.basename(self.target)}

    def write_old(self, content):
        with open(self.target, "wb") as f:
            f.write(content)

    def earlier_export(self, content):
        if self.kind == "earlier-export":
            self.write_old(content)
            self.old = content

    def environment(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_DATA_HOME"] = self.data_home
        env["HOME"] = self.root
        return env

    def command(self, program, item=None):
        return [program, "--export", item or self.item, "--offset", "3,-2", "--output",
                self.output]

    def remove(self):
        if self.locked:
            unlock_folder(self.folder)
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.root, ignore_errors=True)


class SkipKind(Exception):
    pass


def lock_folder(folder):
    if os.geteuid() == 0:
        return subprocess.run(["chattr", "+i", folder], capture_output=True).returncode == 0
    os.chmod(folder, 0o555)
    return True


def unlock_folder(folder):
    if os.geteuid() == 0:
        subprocess.run(["chattr", "-i", folder], capture_output=True)
    os.chmod(folder, 0o755)


def trace_points(program, scene, roots):
    """The calls of a clean run that change the disk under the run's folder, in order, each as
    (call, its number among the calls of that name, the trace line)."""
    log = os.path.join(scene.root, "trace.log")
    calls = ",".join(ERRORS)
    result = subprocess.run(["strace", "-f", "-y", "-qq", "-o", log, "-e", f"trace={calls}",
                             *scene.command(program)], env=scene.environment(),
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError(f"the clean run failed: {result.stderr}")
    with open(log) as f:
        lines = f.read().splitlines()
    os.remove(log)
    counts = {}
    points = []
    pids = set()
    for line in lines:
        match = LINE.match(line)
        if not match:
            continue
        pid, call, args, _ = match.groups()
        counts[call] = counts.get(call, 0) + 1
        if not any(touches(call, args, root) for root in roots):
            continue
        pids.add(pid)
        points.append((call, counts[call], line))
    if len(pids) != 1:
        raise RuntimeError(f"the export's calls come from {len(pids)} threads; counts would "
                           "not name one call")
    return points


def touches(call, args, root):
    if call == "openat" and not any(flag in args for flag in WRITE_INTENT):
        return False
    fd = FD_PATH.match(args)
    if fd and call not in ("openat", "linkat", "renameat", "renameat2", "unlinkat"):
        return fd.group(1).startswith(root)
    return root in args


def first_change(scene, points):
    """The index of the first call that changes the file: the rename or link onto its name, or
    the write into it."""
    folder = os.path.dirname(scene.target)
    base = os.path.basename(scene.target)

    def changes_the_file(call, line):
        fd = FD_PATH.match(line.split("(", 1)[1])
        onto = f'{folder}>, "{base}"' in line or f'"{folder}/{base}"' in line
        renamed = call.startswith("rename") and onto
        linked = call.startswith("link") and onto
        rewritten = call in ("write", "pwrite64") and fd and fd.group(1) == scene.target
        return renamed or linked or rewritten

    return next((i for i, (c, _, l) in enumerate(points) if changes_the_file(c, l)), None)


def check_order(scene, points, changes):
    """The replaced picture, its description and their folders are synced in the trash, and the
    new content synced, before the first call that changes the file."""
    if changes is None:
        return ["the clean run never changed the file"]
    trash = os.path.join(scene.data_home, "Trash")
    folder = os.path.dirname(scene.target)
    change = points[changes]
    before = points[:changes]

    def synced_then_named(into):
        """The file linked into the folder was synced before, through the same descriptor."""
        named = [re.search(r'"/proc/self/fd/(\d+)"', l) for c, _, l in before
                 if c == "linkat" and f"<{trash}/{into}>" in l]
        return bool(named) and all(
            any(c == "fsync" and l.split("(", 1)[1].startswith(f"{fd.group(1)}<{trash}/#")
                for c, _, l in before) for fd in named if fd)

    needed = []
    if scene.original:
        needed += [("the copy synced and named", lambda: synced_then_named("files")),
                   ("its description synced and named", lambda: synced_then_named("info")),
                   ("files/ synced", lambda: any(c == "fsync" and f"<{trash}/files>" in l
                                                 for c, _, l in before)),
                   ("info/ synced", lambda: any(c == "fsync" and f"<{trash}/info>" in l
                                                for c, _, l in before))]
    if change[0] not in ("write", "pwrite64"):
        needed.append(("the new content synced",
                       lambda: any(c == "fsync" and f"<{folder}/#" in l for c, _, l in before)))
    return [f"{what}: not before the file changes ({change[2]})"
            for what, seen in needed if not seen()]


def trash_state(scene):
    files_dir = os.path.join(scene.data_home, "Trash", "files")
    kept, orphans, others = trash_contents(scene.data_home)
    entries = [(name, content, None if description is None else path_in(description),
                os.stat(os.path.join(files_dir, name)))
               for name, (content, description) in kept.items()]
    unlisted = [name for name, (_, description) in kept.items() if description is None]
    return entries, orphans, unlisted, others


MESSAGE = re.compile(r'^(Cannot create file "(?P<name>.*)"\. .+\.|Stream write error\.)\n$')


class Tally:
    def __init__(self):
        self.runs = 0
        self.torn = 0
        self.lost = 0
        self.partial = 0
        self.shared = 0
        self.strays = 0
        self.untruthful = 0

    def add(self, other):
        for name, value in vars(other).items():
            setattr(self, name, getattr(self, name) + value)


def check_run(scene, fault, result, tally, follow_up):
    """The disk and the program's report after one run with a fault; the problems found."""
    call, line, injection, after_change = fault
    killed = injection == "signal=SIGKILL"
    problems = []
    contents = [read(name) for name in scene.names]
    states = {"new" if c == scene.new else "old" if c == scene.old else "torn" for c in contents}
    if "torn" in states or len(states) != 1:
        tally.torn += 1
        problems.append(f"torn: the names hold {[len(c) if c else c for c in contents]} bytes")
    changed = states == {"new"} and scene.old != scene.new
    entries, orphans, unlisted, others = trash_state(scene)
    live = {(os.stat(n).st_dev, os.stat(n).st_ino) for n in scene.names if os.path.exists(n)}
    for name, content, kept_path, status in entries:
        if content != scene.old:
            tally.partial += 1
            problems.append(f"the trash holds {name} of {len(content)} bytes, not the original")
        if status.st_nlink != 1 or (status.st_dev, status.st_ino) in live:
            tally.shared += 1
            problems.append(f"the trash entry {name} shares its file with a live name")
    # The standard's own moment: the description claims the name before the copy takes it.
    at_copy_link = killed and call == "linkat" and "/Trash/files>" in line
    if unlisted or (orphans and not (at_copy_link and len(orphans) == 1)) or others:
        tally.strays += 1
        problems.append(f"the trash is not in order: descriptions without a file {orphans}, "
                        f"files without one {unlisted}, else {others}")
    kept = any(content == scene.old and kept_path == scene.target
               for _, content, kept_path, _ in entries)
    if changed and scene.original and not kept:
        tally.lost += 1
        problems.append("the file changed and its original is not in the trash")
    extra = sorted(set(os.listdir(scene.folder)) - scene.allowed_names)
    at_rename = killed and call.startswith("renameat")
    hidden = [n for n in extra if HIDDEN.match(n)]
    if (set(extra) - set(hidden)) or len(hidden) > (1 if at_rename and not follow_up else 0):
        tally.strays += 1
        problems.append(f"stray files beside it: {extra}")
    if killed and not follow_up:
        if result.returncode not in (-9, 137):
            problems.append(f"killed, yet the status is {result.returncode}")
        return problems
    message = MESSAGE.match(result.stderr)
    truthful = (result.returncode == 0 and changed and (kept or not scene.original)
                and result.stderr == "") or \
               (result.returncode == 1 and message is not None and
                (message.group("name") in (None, scene.output)) and
                # The folder not synced after the rename: the file may not stay changed.
                (not changed or after_change))
    if not truthful:
        tally.untruthful += 1
        problems.append(f"status {result.returncode} and {result.stderr!r} with the file "
                        f"{'changed' if changed else 'unchanged'}")
    return problems


def run_kind(program, item, kind, keep, workers):
    work = tempfile.mkdtemp(prefix=f"crash-{kind}-")
    mount_point = os.path.join(work, "mnt")
    mounted = False
    try:
        if kind == "other-file-system":
            os.mkdir(mount_point)
            mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64m", "tmpfs",
                                      mount_point], capture_output=True).returncode == 0
            if not mounted:
                raise SkipKind("cannot mount a file system here")
        return Faults(program, item, kind, keep, work, mount_point).run(workers)
    finally:
        if mounted:
            subprocess.run(["umount", mount_point])
        shutil.rmtree(work, ignore_errors=True)


def clean_export(program, item, offset, folder):
    out = os.path.join(folder, "out.bmp")
    result = subprocess.run([program, "--export", item, "--offset", offset, "--output", out],
                            capture_output=True, text=True,
                            env={**os.environ, "XDG_DATA_HOME": folder})
    if result.returncode != 0:
        raise RuntimeError(f"a clean export failed: {result.stderr}")
    content = read(out)
    os.remove(out)
    return content


class Faults:
    """The runs of one kind: each in a folder of its own, several at once."""

    def __init__(self, program, item, kind, keep, work, mount_point):
        self.program = program
        self.item = item
        self.kind = kind
        self.keep = keep
        self.work = work
        self.mount_point = mount_point
        self.tally = Tally()
        self.lock = threading.Lock()
        # The new content, and an earlier export of the item at another offset.
        scratch = os.path.join(work, "scratch")
        os.mkdir(scratch)
        self.new = clean_export(program, item, "3,-2", scratch)
        self.earlier = clean_export(program, item, "0,0", scratch)

    def scene(self, name):
        root = os.path.join(self.work, name)
        os.mkdir(root)
        folder = os.path.join(self.mount_point if self.kind == "other-file-system" else root,
                              name + "-pictures")
        scene = Scene(self.kind, root, self.item, folder)
        scene.new = self.new
        scene.earlier_export(self.earlier)
        return scene

    def run(self, workers):
        scene = self.scene("clean")
        points = trace_points(self.program, scene, [self.work])
        changes = first_change(scene, points)
        problems = check_order(scene, points, changes)
        scene.remove()
        jobs = [(call, number, line, injection, index > changes)
                for index, (call, number, line) in enumerate(points)
                for injection in ["signal=SIGKILL"] + [f"error={e}" for e in ERRORS[call]]]
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            for found in pool.map(self.one_run, range(len(jobs)), jobs):
                problems += found
        t = self.tally
        print(f"{self.kind}: {len(points)} points, {t.runs} runs (a kill and each error at every "
              f"point): {t.torn} torn, {t.lost} originals lost, {t.partial} partial trash copies, "
              f"{t.shared} shared with a live name, {t.strays} with strays, {t.untruthful} "
              "untruthful reports")
        return problems

    def one_run(self, index, job):
        call, number, line, injection, after_change = job
        scene = self.scene(f"run{index}")
        strace = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={call}", "-e",
                  f"inject={call}:{injection}:when={number}"]
        result = subprocess.run(strace + scene.command(self.program), env=scene.environment(),
                                capture_output=True, text=True, timeout=120)
        fault = (call, line, injection, after_change)
        tally = Tally()
        tally.runs = 1
        found = check_run(scene, fault, result, tally, follow_up=False)
        # The next export into the folder, without a fault, cleans up and succeeds; the item is
        # read from a copy, since the file may hold an export by now.
        again = subprocess.run(scene.command(self.program, scene.pristine_item),
                               env=scene.environment(), capture_output=True, text=True,
                               timeout=120)
        found += [f"the next export: {p}"
                  for p in check_run(scene, fault, again, Tally(), follow_up=True)]
        with self.lock:
            self.tally.add(tally)
        problems = []
        if found:
            os.makedirs(self.keep, exist_ok=True)
            kept_at = tempfile.mkdtemp(prefix=f"crash-{self.kind}-", dir=self.keep)
            if scene.locked:
                unlock_folder(scene.folder)
            shutil.copytree(scene.root, os.path.join(kept_at, "run"), symlinks=True)
            shutil.copytree(scene.folder, os.path.join(kept_at, "folder"), symlinks=True)
            problems.append(f"{injection} at {call} #{number} ({line.strip()}): {'; '.join(found)}"
                            f"\n    kept in {kept_at}; again with: {' '.join(strace)} "
                            f"{' '.join(scene.command(self.program))}")
        scene.remove()
        return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("item")
    parser.add_argument("kind")
    parser.add_argument("--keep", default=tempfile.gettempdir())
    parser.add_argument("--workers", type=int, default=4)
    args = parser.parse_args()
    if shutil.which("strace") is None:
        print("strace is not installed (tools/install-deps.sh installs it)")
        return 1
    try:
        problems = run_kind(os.path.abspath(args.program), os.path.abspath(args.item), args.kind,
                            args.keep, args.workers)
    except SkipKind as reason:
        print(f"{args.kind}: skipped: {reason}")
        return SKIP
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
