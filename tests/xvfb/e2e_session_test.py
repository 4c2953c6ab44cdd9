#!/usr/bin/env python3
"""A whole session in a real X window, driven only by the mouse and the keyboard as a user does:
load an item, move it, fade it, switch the drawing mode and the background, look through the
magnifier, export, close. Every step is checked on the screen's pixels, the export against a
file computed here from the item alone.

Usage: e2e_session_test.py <program> <man.body> <output folder for the screenshots>
"""

import os
import struct
import subprocess
import sys
import tempfile
import time

VIEW = (8, 8, 452, 294)  # client position and size of the view
MAGNIFIER = (358, 200, 100)  # client position and side of the magnifier
BODY_W, BODY_H = 260, 237
LIME = (0, 255, 0)
BLACK = (0, 0, 0)

ITEM_W, ITEM_H = 101, 80  # 303-byte rows: the reader must skip one padding byte a row
NEAR_BLACK, NEAR_WHITE = (3, 3, 3), (250, 250, 250)
# Blocks of item pixels at the edges of the two key ranges: (x, y, colour) with 4 x 4 pixels each.
KEY_EDGES = [(66, 40, (7, 7, 7)), (70, 40, (8, 7, 7)), (74, 40, (248, 255, 250)),
             (78, 40, (247, 255, 255))]
RIGHT_CLICKS, UP_CLICKS = 5, 3
CURSOR = (88, 64)  # over the head, the key blocks and the item's lower edge


class Failure(Exception):
    pass


def item_pixel(x, y):
    """The fixture item: a colour ramp far from both key ranges, a pure black border, a block of
    near-black and one of near-white over the body's head once the item is moved, and the key
    edges."""
    if x in (0, ITEM_W - 1) or y in (0, ITEM_H - 1):
        return BLACK
    if 79 <= x < 87 and 62 <= y < 70:
        return NEAR_BLACK
    if 87 <= x < 93 and 62 <= y < 72:
        return NEAR_WHITE
    for left, top, colour in KEY_EDGES:
        if left <= x < left + 4 and top <= y < top + 4:
            return colour
    return (20 + 2 * x, 30 + 2 * y, 40 + (3 * x + 5 * y) % 180)


def is_key(rgb):
    return all(c <= 7 for c in rgb) or all(c >= 248 for c in rgb)


def write_bmp24(path):
    row_size = (ITEM_W * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(ITEM_H)):  # bottom row first
        row = bytearray()
        for x in range(ITEM_W):
            r, g, b = item_pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + bytes(row_size - len(row)))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(pixels), 0, 0, 54, 40, ITEM_W,
                         ITEM_H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + pixels)


def read_body(path):
    data = open(path, "rb").read()
    width, height = struct.unpack_from("<ii", data)
    if (width, height) != (BODY_W, BODY_H):
        raise Failure(f"{path}: a {width} x {height} body")
    return [[(data[o + 2], data[o + 1], data[o]) for o in range(8 + y * width * 4,
                                                                 8 + (y + 1) * width * 4, 4)]
            for y in range(height)]


def expected_view(body, background=None, offset=None, mode="blend", alpha=255):
    """The view's 452 x 294 pixels: the body (or a plain colour) at the top left on black (or on
    that colour), and the item, if placed at an offset, drawn over it by the drawing mode's
    rules."""
    w, h = VIEW[2], VIEW[3]
    rows = [[background or BLACK] * w for _ in range(h)]
    if background is None:
        for y in range(BODY_H):
            rows[y][:BODY_W] = body[y]
    for iy in range(ITEM_H if offset else 0):
        for ix in range(ITEM_W):
            x, y = offset[0] + ix, offset[1] + iy
            if not (0 <= x < w and 0 <= y < h):
                continue
            s = item_pixel(ix, iy)
            if mode == "transparent":
                rows[y][x] = s
            elif not is_key(s) and alpha > 0:
                d = rows[y][x]
                rows[y][x] = s if alpha == 255 else tuple(
                    (alpha * sc + (256 - alpha) * dc + 128) // 256 for sc, dc in zip(s, d))
    return rows


def expected_export(offset):
    """The exported file, from the item alone: black, the item at its offset with its key pixels
    black, every pixel opaque, rows top first."""
    pixels = bytearray(bytes((0, 0, 0, 255)) * (BODY_W * BODY_H))
    for iy in range(ITEM_H):
        for ix in range(ITEM_W):
            x, y = offset[0] + ix, offset[1] + iy
            if 0 <= x < BODY_W and 0 <= y < BODY_H:
                s = item_pixel(ix, iy)
                r, g, b = BLACK if is_key(s) else s
                o = (y * BODY_W + x) * 4
                pixels[o:o + 3] = bytes((b, g, r))
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 246534, 0, 0, 54, 40, BODY_W, -BODY_H, 1,
                         32, 0, 246480, 0, 0, 0, 0)
    return header + bytes(pixels)


def check_export(path, offset):
    """The file written holds the item alone at offset, as expected_export lays it out."""
    if not os.path.exists(path):
        raise Failure(f"no file {path} written")
    difference = first_difference(open(path, "rb").read(), expected_export(offset))
    if difference:
        raise Failure(f"export: {difference}")


def first_difference(actual, expected):
    if len(actual) != len(expected):
        return f"{len(actual)} bytes instead of {len(expected)}"
    for o in range(54):
        if actual[o] != expected[o]:
            return f"header byte {o} is {actual[o]}, expected {expected[o]}"
    for o in range(54, len(expected), 4):
        if actual[o:o + 4] != expected[o:o + 4]:
            x, y = (o - 54) // 4 % BODY_W, (o - 54) // 4 // BODY_W
            return (f"pixel ({x}, {y}) is BGRA {tuple(actual[o:o + 4])}, "
                    f"expected {tuple(expected[o:o + 4])}")
    return None


class Screen:
    """Screenshots of the whole X screen, read as RGB bytes."""

    def __init__(self, out):
        self.out = out

    def grab(self):
        ppm = subprocess.run(["/usr/bin/import", "-window", "root", "-depth", "8", "ppm:-"],
                             check=True, capture_output=True).stdout
        # "P6", width, height, maxval, each followed by one white-space byte, then the pixels.
        magic, width, height, maxval = ppm.split(maxsplit=4)[:4]
        start = len(b" ".join((magic, width, height, maxval))) + 1
        if magic != b"P6" or maxval != b"255":
            raise Failure("unexpected screenshot format")
        return Shot(ppm, int(width), ppm[start:])

    def keep(self, shot, name, crop=None):
        """Writes the screenshot as <name>.png, cropped to (left, top, width, height) if given."""
        path = os.path.join(self.out, name + ".png")
        geometry = ["-crop", "{2}x{3}+{0}+{1}".format(*crop), "+repage"] if crop else []
        subprocess.run(["/usr/bin/convert", "ppm:-", *geometry, path], input=shot.ppm,
                       check=True)
        return path


class Shot:
    def __init__(self, ppm, width, rgb):
        self.ppm, self.width, self.rgb = ppm, width, rgb

    def pixel(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.rgb[o:o + 3])


class Session:
    """The program in its window, driven through xdotool."""

    def __init__(self, program, screen, *arguments):
        self.screen = screen
        self.app = subprocess.Popen([program, *arguments])
        self.window = None
        self.left = self.top = 0

    def find_window(self):
        self.window = self.wait_window("Quillmere 1.5.0")
        self.xdo("windowactivate", "--sync", self.window)
        info = subprocess.run(["xwininfo", "-id", self.window], check=True, capture_output=True,
                              text=True).stdout
        fields = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
        self.left = int(fields["Absolute upper-left X"])
        self.top = int(fields["Absolute upper-left Y"])

    @staticmethod
    def xdo(*args):
        return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                              text=True).stdout

    def wait_window(self, title, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    f"^{title}$"], capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            if self.app.poll() is not None:
                raise Failure(f"the program ended with code {self.app.returncode}")
            time.sleep(0.1)
        raise Failure(f"no window captioned {title!r} within {timeout} s")

    def wait_gone(self, window, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            visible = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                                     capture_output=True, text=True).stdout.split()
            if window not in visible:
                return
            time.sleep(0.1)
        raise Failure(f"window {window} still shown after {timeout} s")

    def move(self, x, y):
        """Moves the mouse to client pixel (x, y), twice: Xvfb may drop the first move."""
        self.xdo("mousemove", self.left + x + 1, self.top + y)
        self.xdo("mousemove", self.left + x, self.top + y)

    def click(self, x, y, times=1):
        self.move(x, y)
        for _ in range(times):
            self.xdo("click", 1)
            # Well within an arrow's 300 ms auto-repeat delay; an arrow counts each press of a
            # double click, so quick presses are fine there.
            time.sleep(0.05)

    def keys(self, *keys, repeat=1):
        self.xdo("key", "--delay", 20, "--repeat", repeat, *keys)

    def dialog(self, title, path, replace=False):
        """Answers a file dialog by typing a full path into its focused name field."""
        window = self.wait_window(title)
        self.xdo("windowactivate", "--sync", window)
        if replace:
            self.keys("ctrl+a")
        self.xdo("type", "--delay", 10, path)
        self.keys("Return")
        try:
            self.wait_gone(window, timeout=5)
        except Failure:
            # The name completer may have taken the first Return.
            self.keys("Return")
            self.wait_gone(window)

    def wait_for(self, name, check, timeout=20):
        """Waits until check(screenshot) finds no problem; keeps the last screenshot as
        <name>.png and returns it."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screen.grab()
            problem = check(shot)
            if problem is None or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        self.screen.keep(shot, name)
        if problem:
            raise Failure(f"{name}: {problem}")
        return shot

    def expect_view(self, name, rows):
        """Waits until the view, the magnifier square over it excepted, shows `rows`."""
        return self.wait_for(name, lambda shot: self.view_difference(shot, rows))

    def view_difference(self, shot, rows):
        mx, my, side = MAGNIFIER[0] - VIEW[0], MAGNIFIER[1] - VIEW[1], MAGNIFIER[2]
        for y, row in enumerate(rows):
            for x, want in enumerate(row):
                if mx <= x < mx + side and my <= y < my + side:
                    continue
                got = shot.pixel(self.left + VIEW[0] + x, self.top + VIEW[1] + y)
                if got != want:
                    return f"view ({x}, {y}) shows {got}, expected {want}"
        return None

    def frame(self):
        """The window with the frame the window manager draws: left, top, width, height."""
        extents = subprocess.run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"],
                                 capture_output=True, text=True).stdout
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(",")) \
            if "=" in extents else (0, 0, 0, 0)
        return self.left - left, self.top - top, 471 + left + right, 423 + top + bottom

    def save(self, path):
        """Exports through Save and its dialog; returns once the whole file is written."""
        self.click(365 + 22, 390 + 12)
        self.dialog("Save pisture to :", path, replace=True)
        deadline = time.monotonic() + 20
        while (not os.path.exists(path) or os.path.getsize(path) < 246534) and \
                time.monotonic() < deadline:
            time.sleep(0.1)

    def close(self, timeout=10):
        """Closes the window with Alt+F4; the program must end cleanly."""
        self.xdo("windowactivate", "--sync", self.window, "key", "--clearmodifiers", "alt+F4")
        try:
            status = self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running {timeout} s after Alt+F4") from None
        if status != 0:
            raise Failure(f"exit code {status}")

    def kill(self):
        """Ends the program if it still runs."""
        if self.app.poll() is None:
            self.app.kill()
            self.app.wait()


def check_magnifier(session, shot, cursor=CURSOR):
    """The magnifier shows the 50 x 50 view pixels around the cursor, each as a 2 x 2 block, the
    cursor's pixel at (50, 50), inside a grey frame."""
    ox, oy = session.left + MAGNIFIER[0], session.top + MAGNIFIER[1]
    vx, vy = session.left + VIEW[0], session.top + VIEW[1]
    side = MAGNIFIER[2]
    for my in range(side):
        for mx in range(side):
            got = shot.pixel(ox + mx, oy + my)
            if mx in (0, side - 1) or my in (0, side - 1):
                want = (128, 128, 128)
            else:
                want = shot.pixel(vx + cursor[0] - 25 + mx // 2, vy + cursor[1] - 25 + my // 2)
            if got != want:
                return f"magnifier ({mx}, {my}) shows {got}, expected {want}"
    return None


def run(program, body_file, out, tmp):
    body = read_body(body_file)
    item_file = os.path.join(tmp, "item.bmp")
    export_file = os.path.join(tmp, "fitted", "out.bmp")
    os.mkdir(os.path.dirname(export_file))
    write_bmp24(item_file)
    os.environ.setdefault("XDG_RUNTIME_DIR", tmp)  # private to this user, as Qt wants it
    screen = Screen(out)
    session = Session(program, screen)
    try:
        session.find_window()
        session.expect_view("1-start", expected_view(body))

        session.click(415 + 24, 390 + 12)  # Load
        session.dialog("Load picture from :", item_file)
        session.expect_view("2-loaded", expected_view(body, offset=(0, 0)))

        session.click(416 + 18, 363 + 10, RIGHT_CLICKS)  # right arrow of UpX
        session.click(440 + 8, 363 + 5, UP_CLICKS)  # upper arrow of UpY
        offset = (RIGHT_CLICKS, -UP_CLICKS)
        session.expect_view("3-moved", expected_view(body, offset=offset))

        session.move(VIEW[0] + CURSOR[0], VIEW[1] + CURSOR[1])
        shot = session.wait_for("4-magnifier", lambda shot: check_magnifier(session, shot))
        window_png = screen.keep(shot, "window", session.frame())

        # Focus the transparency bar by a click, then step it by keys.
        session.click(8 + 250, 308 + 20)
        session.keys("Home")
        session.keys("Right")
        session.expect_view("5-faded-1", expected_view(body, offset=offset, alpha=254))
        session.keys("End")
        session.expect_view("5-faded-255", expected_view(body, offset=offset, alpha=0))
        session.keys("Left", repeat=127)
        faded = expected_view(body, offset=offset, alpha=127)
        session.expect_view("5-faded-128", faded)

        session.click(175 + 37, 390 + 12)  # Blend
        session.expect_view("6-transparent", expected_view(body, offset=offset,
                                                           mode="transparent"))
        session.click(175 + 37, 390 + 12)
        session.expect_view("6-blend", faded)

        session.click(VIEW[0] + 300, VIEW[1] + 100)
        session.expect_view("7-colour", expected_view(body, LIME, offset, alpha=127))
        time.sleep(0.5)  # a second click within the double-click time would not count
        session.click(VIEW[0] + 300, VIEW[1] + 101)
        session.expect_view("7-body", faded)

        session.save(export_file)
        session.expect_view("8-saved", faded)
        session.close()
    finally:
        session.kill()
    check_export(export_file, offset)
    return window_png


def start_x(out):
    """A private X server with a window manager; returns both processes."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stderr=open(os.path.join(out, "xvfb.log"), "w"))
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = f.readline().strip()
    if not display:
        raise Failure("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + display
    os.environ["QT_QPA_PLATFORM"] = "xcb"
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                               capture_output=True, text=True).stdout
        if "window id" in check:
            break
        time.sleep(0.1)
    return server, wm


def run_in_x(run):
    """Runs run(program, body file, output folder, temporary folder) on a private X server with
    the command line's arguments; returns what it returned, or None after a failure."""
    program, body_file, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    server, wm = start_x(out)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            return run(program, body_file, out, tmp)
    except Failure as failure:
        print(f"FAIL: {failure}\nscreenshots in {out}", file=sys.stderr)
        return None
    finally:
        wm.terminate()
        server.terminate()
        wm.wait()
        server.wait()


def main():
    started = time.monotonic()
    window_png = run_in_x(run)
    if window_png is None:
        return 1
    print(f"PASS in {time.monotonic() - started:.1f} s; screenshots in {sys.argv[3]}, the window "
          f"alone in {window_png}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
