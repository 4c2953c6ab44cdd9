"""What the tests that replace files find on the disk afterwards: the desktop's trash as file
managers read it, and the hidden files an export may leave beside its output."""

import os
import re
import urllib.parse

HIDDEN = re.compile(r"^\.quillmere-.*\.tmp$")


def read(path):
    """A file's bytes, or None where there is no file."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def trash(data_home):
    """The entries of the trash under data_home as (content, the path its description gives),
    and what is out of order there: a file without a description, a description without a file,
    anything else beside files/ and info/."""
    folder = os.path.join(data_home, "Trash")

    def names(under):
        under = os.path.join(folder, under)
        return set(os.listdir(under)) if os.path.isdir(under) else set()

    files, infos = names("files"), names("info")
    entries, disorder = [], []
    for name in sorted(files):
        info = read(os.path.join(folder, "info", name + ".trashinfo"))
        if info is None:
            disorder.append(f"{name} without a description")
            continue
        match = re.search(rb"\nPath=([^\n]*)\n", info)
        path = urllib.parse.unquote_to_bytes(match.group(1)).decode() if match else None
        entries.append((read(os.path.join(folder, "files", name)), path))
    disorder += [f"description {n} without a file" for n in sorted(infos)
                 if n[:-len(".trashinfo")] not in files]
    disorder += [f"{n} in the trash" for n in sorted(names("") - {"files", "info"})]
    return entries, disorder


def strays(root):
    """The hidden files of an export anywhere under root."""
    return [os.path.join(folder, name) for folder, _, names in os.walk(root)
            for name in names if HIDDEN.match(name)]
