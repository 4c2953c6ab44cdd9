#!/usr/bin/env python3
"""The program run from a shell with no display at all: its texts, its exit statuses, an export
checked pixel by pixel against a file computed here, and the export list with and without a
terminal on standard error.

Usage: command_test.py <program> <version>
"""

import os
import pty
import struct
import subprocess
import sys
import tempfile

USAGE = ("Usage: quillmere [FILE] | --export ITEM --offset X,Y --output FILE | "
         "--export-list LIST | --help | --version\n")
W, H = 260, 237
# A placeable metafile 16 pixels square: a red rectangle over its middle half, on nothing.
METAFILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                        "red-square.wmf")


class Failure(Exception):
    pass


def environment():
    """No display of any kind, and a platform that would need one, so that any use of it fails."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    return env


def run(program, *args, cwd=None):
    return subprocess.run([program, *args], capture_output=True, text=True, env=environment(),
                          cwd=cwd, timeout=60)


def expect(result, status, stdout=None, stderr=None, what=""):
    if result.returncode != status:
        raise Failure(f"{what}: status {result.returncode}, expected {status}; "
                      f"stderr {result.stderr!r}")
    if stdout is not None and result.stdout != stdout:
        raise Failure(f"{what}: stdout {result.stdout!r}, expected {stdout!r}")
    if stderr is not None and result.stderr != stderr:
        raise Failure(f"{what}: stderr {result.stderr!r}, expected {stderr!r}")


def item_pixel(x, y):
    """Colours inside and just outside both key ranges, and ordinary ones."""
    colours = [(7, 7, 7), (8, 7, 7), (248, 255, 250), (247, 255, 255), (200, 100, 60),
               (12, 240, 90), (0, 0, 0), (255, 255, 255)]
    return colours[(3 * x + 5 * y) % len(colours)]


def write_item(path, width, height):
    """A 24-bit bitmap, rows bottom first, each padded to four bytes."""
    pad = bytes(-3 * width % 4)
    rows = [b"".join(bytes(reversed(item_pixel(x, y))) for x in range(width)) + pad
            for y in reversed(range(height))]
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(pixels), 0, 0, 54, 40, width,
                         height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(header + pixels)


def export_file(pixels):
    """An exported file's bytes: the header, then the pixels, rows top first."""
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + 4 * W * H, 0, 0, 54, 40, W, -H, 1, 32,
                         0, 4 * W * H, 0, 0, 0, 0)
    return header + bytes(pixels)


def expected_export(width, height, ox, oy):
    """The item over black at (ox, oy): key colours left out, every pixel opaque."""
    out = bytearray(bytes((0, 0, 0, 255)) * (W * H))
    for y in range(max(oy, 0), min(oy + height, H)):
        for x in range(max(ox, 0), min(ox + width, W)):
            rgb = item_pixel(x - ox, y - oy)
            if not (max(rgb) <= 7 or min(rgb) >= 248):
                out[(y * W + x) * 4:(y * W + x) * 4 + 3] = bytes(reversed(rgb))
    return export_file(out)


def exported_square(ox, oy):
    """The metafile fixture's red square, its pixels 4 to 11 on either axis, over black at
    (ox, oy); the rest of the metafile is transparent and left out."""
    out = bytearray(bytes((0, 0, 0, 255)) * (W * H))
    for y in range(max(oy + 4, 0), min(oy + 12, H)):
        for x in range(max(ox + 4, 0), min(ox + 12, W)):
            out[(y * W + x) * 4 + 2] = 255
    return export_file(out)


def check_texts(program, version):
    help_text = run(program, "--help")
    expect(help_text, 0, stderr="", what="--help")
    if not help_text.stdout.startswith("Usage: quillmere [FILE]\n"):
        raise Failure(f"--help printed {help_text.stdout!r}")
    expect(run(program, "--version"), 0, f"quillmere {version}\n", "", "--version")
    for args in (["--bogus"], ["a.bmp", "b.bmp"], ["--export", "a.bmp", "--offset", "301,0",
                                                   "--output", "o.bmp"], ["--export-list"]):
        expect(run(program, *args), 2, "", USAGE, " ".join(args))


def check_export(program, tmp):
    item = os.path.join(tmp, "item.bmp")
    write_item(item, 37, 23)
    # Relative names, from the folder the command runs in.
    result = run(program, "--export", "item.bmp", "--offset", "5,-3", "--output", "out.bmp",
                 cwd=tmp)
    expect(result, 0, "", "", "export")
    if open(os.path.join(tmp, "out.bmp"), "rb").read() != expected_export(37, 23, 5, -3):
        raise Failure("the exported file differs from the item over black at (5, -3)")
    # A picture kind that needs Qt's decoders starts them without a display.
    icon = os.path.join(tmp, "item.ico")
    subprocess.run(["/usr/bin/convert", item, icon], check=True)
    expect(run(program, "--export", icon, "--offset", "5,-3", "--output", "icon.bmp", cwd=tmp),
           0, "", "", "export of an icon")
    if open(os.path.join(tmp, "icon.bmp"), "rb").read() != expected_export(37, 23, 5, -3):
        raise Failure("the icon's export differs from the bitmap's")
    # Metafiles are drawn by the metafile reader, which the program finds beside itself.
    expect(run(program, "--export", METAFILE, "--offset", "5,-3", "--output", "wmf.bmp", cwd=tmp),
           0, "", "", "export of a metafile")
    if open(os.path.join(tmp, "wmf.bmp"), "rb").read() != exported_square(5, -3):
        raise Failure("the metafile's export differs from its red square over black at (5, -3)")
    missing = os.path.join(tmp, "missing.bmp")
    expect(run(program, "--export", missing, "--offset", "0,0", "--output", "o.bmp"), 1, "",
           f'Cannot open file "{missing}". No such file or directory.\n', "missing item")


def run_on_terminal(program, *args):
    """Runs with standard error on a terminal; returns the status and what the terminal got."""
    leader, follower = pty.openpty()
    process = subprocess.Popen([program, *args], stdout=subprocess.DEVNULL, stderr=follower,
                               env=environment())
    os.close(follower)
    shown = b""
    while True:
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # the terminal closes with the program
            break
        if not chunk:
            break
        shown += chunk
    os.close(leader)
    return process.wait(timeout=60), shown.decode()


def check_list(program, tmp):
    folder = os.path.join(tmp, "items")
    os.makedirs(os.path.join(folder, "out"))
    write_item(os.path.join(folder, "helm.bmp"), 20, 30)
    lines = ["# the helm twice, with a missing item between",
             "helm.bmp 0 0 out/first.bmp",
             "missing.bmp 0 0 out/missing.bmp",
             "",
             '"helm.bmp" -10 200 out/second.bmp  # partly below']
    with open(os.path.join(folder, "list.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    # Names are taken from the list's folder as the list is named: relative here.
    failure = ('items/list.txt:3: Cannot open file "items/missing.bmp". '
               "No such file or directory.\n")
    expect(run(program, "--export-list", "items/list.txt", cwd=tmp), 1, "", failure, "list")
    for name, ox, oy in (("first", 0, 0), ("second", -10, 200)):
        if open(os.path.join(folder, "out", name + ".bmp"), "rb").read() != \
                expected_export(20, 30, ox, oy):
            raise Failure(f"the list's {name}.bmp differs from the item over black")

    status, shown = run_on_terminal(program, "--export-list", os.path.join(folder, "list.txt"))
    failure = (f'{folder}/list.txt:3: Cannot open file "{folder}/missing.bmp". '
               "No such file or directory.\n")
    expected = ("\r1/3\r\x1b[K" + failure + "\r1/3\r2/3\r3/3\n").replace("\n", "\r\n")
    if status != 1 or shown != expected:
        raise Failure(f"on a terminal: status {status}, shown {shown!r}, expected {expected!r}")


def main():
    program, version = sys.argv[1:3]
    try:
        check_texts(program, version)
        with tempfile.TemporaryDirectory() as tmp:
            check_export(program, tmp)
            check_list(program, tmp)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
