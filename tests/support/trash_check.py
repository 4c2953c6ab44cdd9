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


def trash_contents(data_home):
    """The trash under data_home as it lies: each name under files/ with its bytes and its
    description's (None where it has none), the descriptions without a file, and anything else
    beside files/ and info/."""
    folder = os.path.join(data_home, "Trash")

    def names(under):
        under = os.path.join(folder, under)
        return set(os.listdir(under)) if os.path.isdir(under) else set()

    files, infos = names("files"), names("info")
    kept = {name: (read(os.path.join(folder, "files", name)),
                   read(os.path.join(folder, "info", name + ".trashinfo")))
            for name in sorted(files)}
    orphans = [n for n in sorted(infos) if n[:-len(".trashinfo")] not in files]
    return kept, orphans, sorted(names("") - {"files", "info"})


def path_in(description):
    """The path a description gives, or None."""
    match = re.search(rb"\nPath=([^\n]*)\n", description)
    return urllib.parse.unquote_to_bytes(match.group(1)).decode() if match else None


def trash(data_home):
    """The entries of the trash under data_home as (content, the path its description gives),
    and what is out of order there: a file without a description, a description without a file,
    anything else beside files/ and info/."""
    kept, orphans, others = trash_contents(data_home)
    entries, disorder = [], []
    for name, (content, description) in kept.items():
        if description is None:
            disorder.append(f"{name} without a description")
        else:
            entries.append((content, path_in(description)))
    disorder += [f"description {n} without a file" for n in orphans]
    disorder += [f"{n} in the trash" for n in others]
    return entries, disorder


def strays(root):
    """The hidden files of an export anywhere under root."""
    return [os.path.join(folder, name) for folder, _, names in os.walk(root)
            for name in names if HIDDEN.match(name)]
