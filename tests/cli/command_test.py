#!/usr/bin/env python3
"""The program run from a shell with no display at all: its texts, its exit statuses, the window
command's one line, exports in either drawing mode checked pixel by pixel against files
computed here, and the export list with and without a terminal on standard error; and the window
command with an item that is no file, on the offscreen platform.

Usage: command_test.py <program> <version>
"""

import os
import pty
import resource
import select
import subprocess
import sys
import tempfile
import time

SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")
sys.path.insert(0, SUPPORT)
from bitmap_file import bitmap  # noqa: E402

USAGE = ("Usage: quillmere [FILE] | --export ITEM --offset X,Y --output FILE [--transparent] | "
         "--export-list LIST [--transparent] | --help | --version\n")
BAD_OFFSET = "--offset: expected X,Y, whole numbers from -300 to 300.\n"
W, H = 260, 237
# A placeable metafile 16 pixels square: a red rectangle over its middle half, on nothing.
METAFILE = os.path.join(SUPPORT, "red-square.wmf")


class Failure(Exception):
    pass


def environment():
    """No display of any kind, and a platform that would need one, so that any use of it fails."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    return env


def run(program, *args, cwd=None, env=None):
    return subprocess.run([program, *args], capture_output=True, text=True,
                          env=env or environment(), cwd=cwd, timeout=60)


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


def write_item(path, width, height, alpha=None):
    """A 24-bit bitmap, rows bottom first, each padded to four bytes; with alpha, a 32-bit one
    whose fourth bytes are all alpha."""
    extra = b"" if alpha is None else bytes((alpha,))
    pad = bytes(-(3 + len(extra)) * width % 4)
    rows = [b"".join(bytes(reversed(item_pixel(x, y))) + extra for x in range(width)) + pad
            for y in reversed(range(height))]
    with open(path, "wb") as f:
        f.write(bitmap(width, height, 24 + 8 * len(extra), b"".join(rows)))


def export_file(pixels):
    """An exported file's bytes: the header, then the pixels, rows top first."""
    return bitmap(W, H, 32, pixels, top_down=True)


def expected_export(width, height, ox, oy, transparent=False):
    """The item over black at (ox, oy), every pixel opaque: key colours left out, or in
    transparent mode every pixel of the opaque item drawn."""
    out = bytearray(bytes((0, 0, 0, 255)) * (W * H))
    for y in range(max(oy, 0), min(oy + height, H)):
        for x in range(max(ox, 0), min(ox + width, W)):
            rgb = item_pixel(x - ox, y - oy)
            if transparent or not (max(rgb) <= 7 or min(rgb) >= 248):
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
    for args in (["--bogus"], ["a.bmp", "b.bmp"], ["--export-list"], ["--transparent"]):
        expect(run(program, *args), 2, "", USAGE, " ".join(args))
    for args in (["--export", "a.bmp", "--offset", "301,0", "--output", "o.bmp"],
                 ["--export", "a.bmp", "--offset", "5", "--output", "o.bmp"]):
        expect(run(program, *args), 2, "", BAD_OFFSET + USAGE, " ".join(args))


def allow_core_files():
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def check_no_display(program, tmp):
    """The window command without any display says so in one line and ends normally, whatever
    platform Qt is asked for that would need one; nothing dumps core."""
    folder = os.path.join(tmp, "no-display")
    os.makedirs(folder)
    for platform in (None, "xcb", "wayland", "wayland;xcb"):
        env = environment()
        env.pop("QT_QPA_PLATFORM")
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        for args in ([], ["item.bmp"]):
            result = subprocess.run([program, *args], capture_output=True, text=True, env=env,
                                    cwd=folder, timeout=60, preexec_fn=allow_core_files)
            expect(result, 1, "", "cannot open a window: no display\n",
                   f"no display, QT_QPA_PLATFORM={platform} {' '.join(args)}")
    if os.listdir(folder):
        raise Failure(f"files left by the runs without a display: {os.listdir(folder)}")


def stderr_lines_of_window(program, item, tmp, seconds=20):
    """Starts the window command with item on the offscreen platform; returns what it printed on
    standard error once a line came, and a moment more in case another follows."""
    env = dict(environment(), QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=tmp)
    process = subprocess.Popen([program, item], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               env=env, cwd=tmp)
    shown, deadline = b"", time.monotonic() + seconds
    try:
        while time.monotonic() < deadline and (b"\n" not in shown or time.monotonic() < settle):
            ready, _, _ = select.select([process.stderr], [], [], 0.1)
            if ready:
                chunk = os.read(process.stderr.fileno(), 4096)
                if not chunk:
                    break
                if b"\n" not in shown:
                    settle = time.monotonic() + 1.0
                shown += chunk
            if process.poll() is not None:
                raise Failure(f"the window command with {item} ended with {process.returncode}")
    finally:
        process.kill()
        process.wait()
    return shown.decode()


def check_window_with_no_file(program, tmp):
    """The window opens as after a Load of the name, silently, and the shell hears why nothing
    was loaded: a missing name, a folder, a link to nothing."""
    os.symlink("nowhere.bmp", os.path.join(tmp, "dangling.bmp"))
    os.makedirs(os.path.join(tmp, "pictures.bmp"))
    for name, why in (("missing.bmp", "No such file or directory"),
                      ("pictures.bmp", "Is a directory"),
                      ("dangling.bmp", "No such file or directory")):
        shown = stderr_lines_of_window(program, name, tmp)
        expected = f"nothing loaded: {name}: {why}\n"
        if shown != expected:
            raise Failure(f"the window with {name} printed {shown!r}, expected {expected!r}")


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
    # Transparent mode draws every pixel of the opaque item, near-black and near-white ones too.
    expect(run(program, "--export", "item.bmp", "--offset", "-4,9", "--output", "clear.bmp",
               "--transparent", cwd=tmp), 0, "", "", "transparent export")
    if open(os.path.join(tmp, "clear.bmp"), "rb").read() != expected_export(37, 23, -4, 9, True):
        raise Failure("the transparent export differs from the whole item over black at (-4, 9)")
    # A 32-bit item whose fourth bytes are all 0 is left out by blend drawing: the export is
    # black, and the command says so, naming the item, and succeeds.
    write_item(os.path.join(tmp, "ghost.bmp"), 37, 23, alpha=0)
    warning = ("warning: ghost.bmp: every pixel's alpha is 0, so the item is invisible and the "
               "export is black (transparent mode draws it)\n")
    expect(run(program, "--export", "ghost.bmp", "--offset", "0,0", "--output", "ghost-out.bmp",
               cwd=tmp), 0, "", warning, "item with alpha 0 throughout")
    if open(os.path.join(tmp, "ghost-out.bmp"), "rb").read() != expected_export(0, 0, 0, 0):
        raise Failure("the export of an item with alpha 0 throughout is not black")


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
             '"helm.bmp" -10 200 out/second.bmp transparent  # partly below']
    with open(os.path.join(folder, "list.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    # Names are taken from the list's folder as the list is named: relative here.
    failure = ('items/list.txt:3: Cannot open file "items/missing.bmp". '
               "No such file or directory.\n")
    expect(run(program, "--export-list", "items/list.txt", cwd=tmp), 1, "", failure, "list")
    for name, ox, oy, transparent in (("first", 0, 0, False), ("second", -10, 200, True)):
        if open(os.path.join(folder, "out", name + ".bmp"), "rb").read() != \
                expected_export(20, 30, ox, oy, transparent):
            raise Failure(f"the list's {name}.bmp differs from the item over black")

    status, shown = run_on_terminal(program, "--export-list", os.path.join(folder, "list.txt"))
    failure = (f'{folder}/list.txt:3: Cannot open file "{folder}/missing.bmp". '
               "No such file or directory.\n")
    expected = ("\r1/3\r\x1b[K" + failure + "\r1/3\r2/3\r3/3\n").replace("\n", "\r\n")
    if status != 1 or shown != expected:
        raise Failure(f"on a terminal: status {status}, shown {shown!r}, expected {expected!r}")


def check_list_edges(program, tmp):
    """The list read from standard input; a list too large for memory; a name of megabytes."""
    folder = os.path.join(tmp, "edges")
    os.makedirs(folder)
    write_item(os.path.join(folder, "helm.bmp"), 20, 30)
    # "-" is the standard input; its names are taken from the folder the command runs in.
    given = "\ufeffhelm.bmp 3 4 piped.bmp\r\nmissing.bmp 0 0 o.bmp\r\n".encode()
    result = subprocess.run([program, "--export-list", "-"], input=given, capture_output=True,
                            env=environment(), cwd=folder, timeout=60)
    failure = ('(standard input):2: Cannot open file "missing.bmp". '
               "No such file or directory.\n").encode()
    if result.returncode != 1 or result.stderr != failure:
        raise Failure(f"list on standard input: status {result.returncode}, {result.stderr!r}")
    if open(os.path.join(folder, "piped.bmp"), "rb").read() != expected_export(20, 30, 3, 4):
        raise Failure("the list on standard input wrote another picture")

    # A list larger than the memory the program may have is refused in one clear line.
    big = os.path.join(folder, "big.txt")
    with open(big, "wb") as f:
        f.truncate(4 << 30)

    def limit_memory():
        resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))

    result = subprocess.run([program, "--export-list", big], capture_output=True, text=True,
                            env=environment(), timeout=60, preexec_fn=limit_memory)
    expect(result, 1, "", f'Cannot read the list "{big}": it does not fit in memory.\n',
           "a list too large for memory")

    # A name of megabytes, which no file can have, is shown by its two ends.
    name = "n" * 100 + "x" * (3 << 20) + "y" * 100
    with open(os.path.join(folder, "long.txt"), "w") as f:
        f.write(f"{name} 0 0 out.bmp\nhelm.bmp 0 0 {name}\n")
    result = run(program, "--export-list", "long.txt", cwd=folder)
    shown = f"{'n' * 100}[... {len(name)} bytes in all ...]{'y' * 100}"
    expect(result, 1, "", f'long.txt:1: Cannot open file "{shown}". File name too long.\n'
           f'long.txt:2: Cannot create file "{shown}". File name too long.\n',
           "a name of megabytes")


def main():
    program, version = sys.argv[1:3]
    try:
        check_texts(program, version)
        with tempfile.TemporaryDirectory() as tmp:
            check_no_display(program, tmp)
            check_export(program, tmp)
            check_list(program, tmp)
            check_list_edges(program, tmp)
            check_window_with_no_file(program, tmp)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
