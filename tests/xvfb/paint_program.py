"""A paint program saving the item file, in each of the ways such programs save: the file
rewritten in place, a new file renamed over it, the file deleted and created again, and a slow
write in two pieces, on a file emptied first or overwritten as it lies."""

import os
import time

WAYS = ["in-place", "rename-over", "delete-and-create", "two-pieces", "two-pieces-overwriting"]
# How long the slow ways stop between their steps: longer than the program's settle moment.
PAUSE = 0.5


def save(path, data, way, pause=time.sleep):
    """Writes data as the file at path in the given way; where a slow program stops, it calls
    pause(seconds), which may check the screen meanwhile."""
    if way == "in-place":
        with open(path, "wb") as f:
            f.write(data)
    elif way == "rename-over":
        part = os.path.join(os.path.dirname(path), "." + os.path.basename(path) + ".part")
        with open(part, "wb") as f:
            f.write(data)
        os.replace(part, path)
    elif way == "delete-and-create":
        os.remove(path)
        pause(PAUSE)
        with open(path, "wb") as f:
            f.write(data)
    elif way in ("two-pieces", "two-pieces-overwriting"):
        half = len(data) // 2
        with open(path, "wb" if way == "two-pieces" else "r+b") as f:
            f.write(data[:half])
            f.flush()
            pause(PAUSE)
            f.write(data[half:])
            f.truncate()
    else:
        raise ValueError(way)
