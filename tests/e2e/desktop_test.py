#!/usr/bin/env python3
"""End-to-end test of the real bke on the desktops players run: Wayland at
output scale 1 and 2, X11 in full screen under a window manager, and a
display that goes away.

Weston runs with its x11 backend inside an Xvfb of its own (SDL 2.26 cannot
start on Weston's headless backend, which has no seat), in a runtime folder
of its own, at output scale 1 and 2. bke runs there with SDL's Wayland
driver; the Xvfb's root window shows Weston's output, so a screenshot of it
holds the window's pixels. They must be the scripted host's picture at a
whole scale in the output's own pixels, in the game's colours and no other
(at scale 2 a picture drawn at half the pixels and scaled up by the
compositor would show blended edges); so must the arrow pointer be, 22x38
pixels at both scales in white and black only. Also: a click lands on the
screen pixel under it, the window says the game's id
(xdg_toplevel.set_app_id and X11's WM_CLASS), and a display that goes away
mid-game (Weston killed, the X server killed) ends bke the same way: one
line on standard error and status 1. In full screen, where the title is
hidden, a host key's feedback shows in the black bars, on Wayland and
under X11 (with Openbox as the window manager, since without one X11 has
no full screen).

Usage: wayland_test.py BKE BKE_SCENARIO WORK_DIR
Exit status 0 when every check passes, 77 when Weston, Openbox, Xvfb,
xdotool, xprop or ImageMagick's import is missing, 1 otherwise.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_screen  # noqa: E402
import window_test  # noqa: E402
from window_test import Bke, Failure  # noqa: E402

APP_ID = "bke"
SCREEN = (1400, 1100)  # Weston's output in pixels, at every scale
# The Xvfb that holds it: a strip below Weston's window, where X's pointer
# leaves it (place_pointer).
XVFB = (SCREEN[0], SCREEN[1] + 16)
OUTSIDE = (SCREEN[0] // 2, SCREEN[1] + 8)
BACKGROUND = (0, 255, 0)  # a colour the game never shows
EINDE = (480, 390)  # a point inside the menu's EINDE button


def solid_png(path, rgb):
    """A 1x1 PNG of one colour: Weston's background, tiled."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"\0" + bytes(rgb))) + chunk(b"IEND", b""))


def root_shot(display, path):
    """Weston's output, pixel for pixel, from the Xvfb's screen."""
    result = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:" + path],
                            env=dict(os.environ, DISPLAY=display.name), capture_output=True,
                            timeout=30)
    if result.returncode != 0:
        raise Failure("import failed: " + result.stderr.decode().strip())
    width, height, data = compare_screen.read_ppm(path)
    return width, min(height, SCREEN[1]), data[:width * min(height, SCREEN[1]) * 3]


def place_pointer(display, x, y, *then):
    """Weston's pointer to (x, y) of its output, then the xdotool commands
    `then`. Weston's x11 backend moves its pointer by the steps of X's
    pointer, counted from where that last entered its window: once its
    pointer is off from X's (pushed against the top left edge, where X's
    steps cannot follow it), every later step keeps it off. An entry puts it
    at the point entered, so X's pointer leaves the window into the strip
    below it and comes back in at (x, y)."""
    subprocess.run(["xdotool", "mousemove", str(OUTSIDE[0]), str(OUTSIDE[1]),
                    "mousemove", str(x), str(y), *then],
                   env=dict(os.environ, DISPLAY=display.name), check=True, timeout=30)


def window_shot(bke, path):
    """The X11 window's pixels, as root_shot gives the screen's."""
    bke.screenshot(path)
    return compare_screen.read_ppm(path)


def pixel(shot, x, y):
    width, _, data = shot
    i = (y * width + x) * 3
    return tuple(data[i:i + 3])


class WestonDidNotStart(Exception):
    """Weston itself did not come up: nothing of bke was looked at."""


class Weston:
    """Weston's x11 backend filling an Xvfb, with a plain background and
    nothing else on its output, in a runtime folder of its own."""

    def __init__(self, display, work, scale):
        self.display = display
        self.work = work
        self.runtime = tempfile.mkdtemp(prefix="runtime-", dir=work)
        os.chmod(self.runtime, 0o700)
        background = os.path.join(work, "background.png")
        solid_png(background, BACKGROUND)
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as f:
            f.write(f"[shell]\nbackground-image={background}\nbackground-type=tile\n"
                    "panel-position=none\nlocking=false\n")
        self.socket = "bke-test"
        self.config = config
        self.scale = scale
        # Now and then, on a loaded machine, Weston's shell client never
        # draws: a Weston that shows no background in its time is ended and
        # started once more.
        try:
            for attempt in (1, 2):
                if self.start(attempt == 2):
                    break
            self.park_pointer()
        except BaseException:
            self.kill()  # no Weston left behind
            raise

    def park_pointer(self):
        """The pointer to the far corner, where no window reaches, so that
        Weston draws it outside every screenshot's window: placed until
        nothing but the background shows elsewhere. An arrow that stays
        elsewhere all the same is said, and its pixels are kept in `stray`
        and taken for background when the window is looked for."""
        shot_path = os.path.join(self.work, "weston-pointer.ppm")
        deadline = time.monotonic() + 10
        while True:
            place_pointer(self.display, SCREEN[0] - 1, SCREEN[1] - 1)
            strays = outside_corner(root_shot(self.display, shot_path))
            if not strays or time.monotonic() > deadline:
                self.stray = strays
                if strays:
                    print(f"note: Weston's arrow stays away from the corner ({len(strays)} pixels)")
                return
            time.sleep(0.1)

    def start(self, last):
        """Starts Weston; whether its shell drew the background in time."""
        # --width and --height are the output's size in points: its pixels
        # divided by the scale. Pixman composes without OpenGL, which costs
        # less beside the other tests.
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", f"--socket={self.socket}",
             f"--config={self.config}", f"--width={SCREEN[0] // self.scale}",
             f"--height={SCREEN[1] // self.scale}", f"--scale={self.scale}", "--idle-time=0",
             "--use-pixman"],
            env=dict(os.environ, DISPLAY=self.display.name, XDG_RUNTIME_DIR=self.runtime),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.runtime, "weston.log"), "wb"))
        # Ready when its shell has drawn the background.
        shot_path = os.path.join(self.work, "weston-start.ppm")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"weston ended with status {self.process.returncode}")
            if os.path.exists(os.path.join(self.runtime, self.socket)):
                shot = root_shot(self.display, shot_path)
                if pixel(shot, 10, 10) == BACKGROUND and pixel(shot, SCREEN[0] - 10,
                                                               SCREEN[1] - 10) == BACKGROUND:
                    return True
            time.sleep(0.1)
        if not last:
            self.kill()
            for leftover in (self.socket, self.socket + ".lock"):
                if os.path.exists(os.path.join(self.runtime, leftover)):
                    os.remove(os.path.join(self.runtime, leftover))
            return False
        with open(os.path.join(self.runtime, "weston.log"), errors="replace") as log:
            raise WestonDidNotStart("weston did not show its background: " + log.read()[-600:])

    def settings(self):
        # Under the sanitizer build, no leak check on Wayland: Mesa's EGL
        # driver, which SDL unloads before the report, leaves allocations
        # that no suppression can name (their frames are an unknown module),
        # beside libdecor's and libwayland's. The X11 runs check leaks.
        asan = os.environ.get("ASAN_OPTIONS", "")
        # Mesa's software renderer on two threads, not one a processor, so
        # that the tests beside this one keep theirs.
        return {"SDL_VIDEODRIVER": "wayland", "WAYLAND_DISPLAY": self.socket,
                "XDG_RUNTIME_DIR": self.runtime, "LP_NUM_THREADS": "2",
                "ASAN_OPTIONS": (asan + ":" if asan else "") + "detect_leaks=0"}

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=10)


def outside_corner(shot):
    """The pixels that are not the background, but for the bottom right
    corner where the pointer is parked."""
    width, height, data = shot
    background = bytes(BACKGROUND) * width
    found = {}
    for y in range(height):
        row = data[y * width * 3:(y + 1) * width * 3]
        if row == background:
            continue
        for x in range(width if y < height - 48 else width - 48):
            if row[x * 3:x * 3 + 3] != background[:3]:
                found[(x, y)] = tuple(row[x * 3:x * 3 + 3])
    return found


def without_strays(shot, strays):
    """The screenshot with the stray pixels that still show as they were
    taken for background."""
    width, height, data = shot
    data = bytearray(data)
    for (x, y), rgb in strays.items():
        i = (y * width + x) * 3
        if tuple(data[i:i + 3]) == rgb:
            data[i:i + 3] = bytes(BACKGROUND)
    return width, height, bytes(data)


def window_box(shot):
    """The window on Weston's output: the bounding box of what is not the
    background, leaving out the corner where the pointer is."""
    width, height, data = shot
    background = bytes(BACKGROUND)
    rows = [y for y in range(height - 8)
            if data[y * width * 3:(y * width + width - 8) * 3] != background * (width - 8)]
    if not rows:
        return None
    top, bottom = rows[0], rows[-1] + 1
    left = right = None
    for y in (top, (top + bottom) // 2, bottom - 1):
        line = data[y * width * 3:(y + 1) * width * 3]
        xs = [x for x in range(width - 8) if line[x * 3:x * 3 + 3] != background]
        left = xs[0] if left is None else min(left, xs[0])
        right = xs[-1] + 1 if right is None else max(right, xs[-1] + 1)
    return left, top, right - left, bottom - top


def crop(shot, box, path):
    """The box of the screenshot as a PPM of its own, for compare_screen."""
    width, _, data = shot
    left, top, w, h = box
    rows = b"".join(data[((top + y) * width + left) * 3:((top + y) * width + left + w) * 3]
                    for y in range(h))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + rows)
    return rows


def colours_of(rows):
    return {rows[i:i + 3] for i in range(0, len(rows), 3)}


def png_colours(path):
    _, _, palette, indices = compare_screen.read_palette_png(path)
    return {bytes(palette[i]) for i in set(indices)}


class Checks(window_test.Checks):
    strays = {}  # the Weston arrow's pixels that stay put (Weston.park_pointer)

    def settled_window(self, display, name, timeout=30.0):
        """The window's box and pixels once two screenshots agree."""
        path = os.path.join(self.work, name + "-root.ppm")
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            shot = without_strays(root_shot(display, path), self.strays)
            box = window_box(shot)
            if box and last and box == last[0] and shot[2] == last[1][2]:
                return box, shot
            last = (box, shot)
            time.sleep(0.2)
        raise Failure(f"{name}: the window did not settle")

    def shows(self, display, name, expected, box=None, timeout=30.0):
        """Waits until the window (or `box` of the screen) shows `expected`
        settled; returns (same, box, its pixels, the screenshot)."""
        window = os.path.join(self.work, name + ".ppm")
        deadline = time.monotonic() + timeout
        while True:
            found, shot = self.settled_window(display, name)
            area = box or found
            rows = crop(shot, area, window)
            with open(os.path.join(self.work, name + ".txt"), "w") as report:
                same = compare_screen.compare(window, expected, report)
            if same or time.monotonic() > deadline:
                return same, found, rows, shot
            time.sleep(0.2)

    def compare_window(self, display, name, expected, size):
        same, box, rows, _ = self.shows(display, name, expected)
        self.check(f"{name}: the window is {size[0]}x{size[1]} pixels", box[2:] == size, str(box))
        with open(os.path.join(self.work, name + ".txt")) as report:
            self.check(f"{name}: the window shows the scripted host's picture at a whole scale",
                       same, report.read())
        have, want = colours_of(rows), png_colours(expected)
        self.check(f"{name}: the window has the game's {len(want)} colours and no other",
                   have == want, f"{len(have)} colours: {sorted(tuple(c) for c in have)[:20]}")
        return box

    def run(self, display):
        title = self.expected_screen("start", 1.0)
        menu = self.expected_screen("menu", 3.0, [(1.0, "Space")])
        # Now and then, on a loaded machine, Weston's shell never draws even
        # when started twice; the checks on that Weston are then said to be
        # left out, not failed, since bke was never looked at.
        for name, step in (
                ("output scale 2", lambda: self.run_on_weston(2, 1, title, menu)),
                ("output scale 1", lambda: self.run_on_weston(1, 2, title, menu)),
                ("full screen on Weston", lambda: self.feedback_in_the_bars(menu))):
            try:
                step()
            except WestonDidNotStart as why:
                print(f"left out: {name}: {why}")
        self.feedback_in_the_bars_of_x11(menu)
        try:
            self.weston_goes()
        except WestonDidNotStart as why:
            print(f"left out: Weston killed: {why}")
        self.x_server_goes()

    def bke_on(self, weston, display, **settings):
        """bke started on `weston`, which is ended if bke cannot start."""
        try:
            return Bke(self.bke_binary, display, self.work, **settings, **weston.settings())
        except BaseException:
            weston.kill()
            raise

    def run_on_weston(self, scale, bke_scale, title, menu):
        # A 640x480 window at bke scale 1 is 1280x960 pixels at output scale
        # 2; at output scale 1 bke scale 2 makes the same.
        name = f"output-scale-{scale}"
        display = window_test.VirtualDisplay(size=XVFB)
        try:
            weston = Weston(display, self.work, scale)
            self.strays = weston.stray
            bke = self.bke_on(weston, display, BKE_SCALE=str(bke_scale),
                              WAYLAND_DEBUG="1" if scale == 2 else "0")
            try:
                if not bke.first_frame.wait(20):
                    raise Failure(f"bke did not report its first frame: {bke.errors[-5:]}")
                self.compare_window(display, f"{name}-start", title, (1280, 960))
                if scale == 2:
                    said = [line for line in bke.errors if "set_app_id" in line]
                    self.check(f"the Wayland app_id is {APP_ID}",
                               said and all(f'set_app_id("{APP_ID}")' in s for s in said), str(said))
                bke.key("space")
                box = self.compare_window(display, f"{name}-menu", menu, (1280, 960))
                self.check_pointer(display, bke, name, box)
                # A click on EINDE, in the pixels of the output: Weston gives
                # bke the point in its own points, which bke maps back.
                left, top, w, h = box
                wx = left + (2 * EINDE[0] + 1) * w // (2 * compare_screen.WIDTH)
                wy = top + (2 * EINDE[1] + 1) * h // (2 * compare_screen.HEIGHT)
                place_pointer(display, wx, wy, "click", "1")
                status = bke.wait_exit()
                self.check(f"{name}: a click on EINDE ends bke with status 0", status == 0,
                           f"status {status}: {[e for e in bke.errors if 'wl_' not in e][-5:]}")
                self.check(f"{name}: the closing screen is written to standard output",
                           window_test.TITLE.encode() in bke.output)
            finally:
                bke.stop()
                weston.kill()
        finally:
            display.close()

    def check_pointer(self, display, bke, name, box):
        """The arrow over the menu's pink is the size of the picture's
        pixels: 11x19 screen pixels at scale 2, 22x38 pixels of the output,
        drawn in them: white and black only, in whole squares of 2x2 (an
        arrow of 11x19 scaled up by the compositor blends its edges)."""
        x, y = box[0] + 2 * 40, box[1] + 2 * 40  # screen pixel (40, 40), pink around it
        place_pointer(display, x, y)
        path = os.path.join(self.work, f"{name}-pointer.ppm")
        # Until bke has set its arrow on entry, Weston shows the one it had
        # over the background.
        deadline = time.monotonic() + 20
        while True:
            shot = root_shot(display, path)
            pink = pixel(shot, x - 4, y - 4)
            drawn = [(px, py) for py in range(y - 4, y + 60) for px in range(x - 4, x + 40)
                     if pixel(shot, px, py) != pink]
            arrow = (min(p[0] for p in drawn), min(p[1] for p in drawn),
                     max(p[0] for p in drawn) + 1, max(p[1] for p in drawn) + 1) if drawn else None
            colours = {pixel(shot, px, py) for px, py in drawn}
            mixed = [(px, py) for py in range(y, y + 38, 2) for px in range(x, x + 22, 2)
                     if len({pixel(shot, px + dx, py + dy) for dx in (0, 1) for dy in (0, 1)}) > 1]
            sized = arrow == (x, y, x + 22, y + 38)
            sharp = colours == {(255, 255, 255), (0, 0, 0)} and not mixed
            if sized and sharp or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.check(f"{name}: the arrow pointer is 22x38 pixels, its tip on the pointer's pixel",
                   sized, f"{arrow}, the pointer at {(x, y)}")
        self.check(f"{name}: the arrow has only the arrow's colours, each screen pixel whole",
                   sharp, f"colours {sorted(colours)[:12]}, {len(mixed)} mixed squares")

    def feedback_in_the_bars(self, menu):
        """In full screen the title is hidden: a host key's feedback shows in
        the bars beside the picture, never on it, and goes after 3 s."""
        display = window_test.VirtualDisplay(size=XVFB)
        try:
            weston = Weston(display, self.work, 2)
            self.strays = weston.stray
            bke = self.bke_on(weston, display, BKE_FULLSCREEN="1")
            try:
                if not bke.first_frame.wait(20):
                    raise Failure(f"bke did not report its first frame: {bke.errors[-5:]}")
                bke.key("space")
                picture = compare_screen.fit_picture(*SCREEN)  # 1280x960 at (60, 70)
                same, box, _, _ = self.shows(display, "full-screen-menu", menu, picture)
                # (the box leaves out the pointer's corner, 8 pixels)
                self.check("full screen fills Weston's output of 1400x1100 pixels",
                           same and box == (0, 0, SCREEN[0] - 8, SCREEN[1] - 8), str(box))
                # Timed from the key, which bke cannot see before it is sent:
                # a screenshot slow to come on a loaded machine may see the
                # bars lit late, never dark early.
                pressed = time.monotonic()
                bke.key("ctrl+m")
                said = self.bars_lit(picture, lambda lit: lit > 0, "full-screen-said",
                                     lambda path: root_shot(display, path))
                shot = said[1]
                window = os.path.join(self.work, "full-screen-picture.ppm")
                crop(shot, picture, window)
                with open(os.path.join(self.work, "full-screen-picture.txt"), "w") as report:
                    same = compare_screen.compare(window, menu, report)
                self.check("the picture stays the game's while the bars speak", same)
                lit, colours = said[0]
                self.check("Ctrl+M in full screen says so in the bars, in light grey",
                           lit > 0 and colours == {(170, 170, 170)}, f"{lit} pixels, {colours}")
                self.bars_lit(picture, lambda lit: lit == 0, "full-screen-quiet",
                              lambda path: root_shot(display, path))
                gone = time.monotonic() - pressed
                self.check("... and the bars are black again 3 s after the key", 3.0 < gone < 8,
                           f"{gone:.1f} s")
                self.check("... and standard error said it", "bke: sound off" in bke.errors,
                           str(bke.errors))
            finally:
                bke.stop()
                weston.kill()
        finally:
            display.close()

    def feedback_in_the_bars_of_x11(self, menu):
        """The same under X11, where the X server scales the picture."""
        # The picture 1280x960 between bars 160 wide.
        display = window_test.VirtualDisplay(size=(1600, 1000))
        manager = None
        try:
            home = tempfile.mkdtemp(prefix="home-", dir=self.work)
            env = dict(os.environ, DISPLAY=display.name, HOME=home,
                       XDG_CONFIG_HOME=os.path.join(home, ".config"))
            manager = subprocess.Popen(["openbox"], env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Openbox names itself (_NET_SUPPORTING_WM_CHECK) some tens of
            # milliseconds before it manages windows, and a window mapped in
            # between stays unmapped for good; its list of the windows it
            # manages comes last.
            deadline = time.monotonic() + 20
            while "_NET_CLIENT_LIST(WINDOW)" not in subprocess.run(
                    ["xprop", "-root", "_NET_CLIENT_LIST"], env=env, capture_output=True,
                    text=True, timeout=30).stdout:
                if time.monotonic() > deadline or manager.poll() is not None:
                    raise Failure("openbox did not start")
                time.sleep(0.1)
            bke = Bke(self.bke_binary, display, self.work, BKE_FULLSCREEN="1")
            try:
                bke.wait_window()
                deadline = time.monotonic() + 10
                while bke.size() != (1600, 1000) and time.monotonic() < deadline:
                    time.sleep(0.1)
                self.check("X11 full screen under Openbox fills the screen", bke.size() == (1600, 1000),
                           str(bke.size()))
                bke.key("space")
                bke.settled_screenshot(os.path.join(self.work, "x11-full-screen-menu.ppm"))
                picture = compare_screen.fit_picture(1600, 1000)
                bke.key("ctrl+m")
                (lit, colours), shot = self.bars_lit(
                    picture, lambda n: n > 0, "x11-full-screen-said",
                    lambda path: window_shot(bke, path))
                crop(shot, picture, os.path.join(self.work, "x11-full-screen-picture.ppm"))
                with open(os.path.join(self.work, "x11-full-screen-picture.txt"), "w") as report:
                    same = compare_screen.compare(
                        os.path.join(self.work, "x11-full-screen-picture.ppm"), menu, report)
                self.check("X11: the picture stays the game's while the bars speak", same)
                self.check("X11: Ctrl+M in full screen says so in the bars, in light grey",
                           lit > 0 and colours == {(170, 170, 170)}, f"{lit} pixels, {colours}")
                # (bars_lit fails the test when they stay lit)
                self.bars_lit(picture, lambda n: n == 0, "x11-full-screen-quiet",
                              lambda path: window_shot(bke, path))
            finally:
                bke.stop()
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=10)
            display.close()

    def bars_lit(self, picture, wanted, name, take, timeout=20.0):
        """Waits until wanted(lit pixels in the bars) in the screenshots that
        take(path) gives; returns ((lit, their colours), the screenshot)."""
        left, top, w, h = picture
        path = os.path.join(self.work, name + ".ppm")
        deadline = time.monotonic() + timeout
        while True:
            shot = take(path)
            width, height, data = shot
            lit, colours = 0, set()
            for y in range(height - 8):
                inside = top <= y < top + h
                row = data[y * width * 3:(y + 1) * width * 3]
                spans = ((0, left), (left + w, width - 8)) if inside else ((0, width - 8),)
                for x0, x1 in spans:
                    part = row[x0 * 3:x1 * 3]
                    if part.count(0) == len(part):
                        continue
                    for x in range(x0, x1):
                        rgb = tuple(part[(x - x0) * 3:(x - x0) * 3 + 3])
                        if rgb != (0, 0, 0):
                            lit += 1
                            colours.add(rgb)
            if wanted(lit):
                return (lit, colours), shot
            if time.monotonic() > deadline:
                raise Failure(f"{name}: the bars did not change ({lit} pixels lit)")
            time.sleep(0.1)

    def weston_goes(self):
        display = window_test.VirtualDisplay(size=XVFB)
        try:
            weston = Weston(display, self.work, 2)
            self.strays = weston.stray
            bke = self.bke_on(weston, display, BKE_SCALE="1")
            try:
                if not bke.first_frame.wait(20):
                    raise Failure(f"bke did not report its first frame: {bke.errors[-5:]}")
                bke.key("space")
                self.settled_window(display, "before-weston-goes")
                weston.kill()
                status = bke.wait_exit()
                said = [e for e in bke.errors if e.startswith("bke:")]
                self.check("Weston killed mid-game ends bke with status 1", status == 1,
                           f"status {status}")
                self.check("... and one line that says the display is gone",
                           said == [f"bke: the display {weston.socket} is gone "
                                    "(the compositor closed the connection)"], str(bke.errors))
                self.check("... and no closing screen", bke.output == b"", repr(bke.output[:80]))
            finally:
                bke.stop()
                weston.kill()
        finally:
            display.close()

    def x_server_goes(self):
        display = window_test.VirtualDisplay(size=SCREEN)
        closed = False
        try:
            bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="1")
            try:
                bke.wait_window()
                wm_class = bke.run("xprop", "-id", bke.window, "WM_CLASS").strip()
                self.check(f"X11's WM_CLASS is {APP_ID}",
                           wm_class == f'WM_CLASS(STRING) = "{APP_ID}", "{APP_ID}"', wm_class)
                bke.key("space")
                display.process.kill()
                display.process.wait(timeout=10)
                closed = True
                status = bke.wait_exit()
                self.check("the X server killed mid-game ends bke with status 1", status == 1,
                           f"status {status}")
                self.check("... and one line that says the display is gone",
                           bke.errors == [f"bke: the display {display.name} is gone "
                                          "(the X server closed the connection)"], str(bke.errors))
                self.check("... and no closing screen", bke.output == b"", repr(bke.output[:80]))
            finally:
                bke.stop()
        finally:
            if not closed:
                display.close()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    bke_binary, render_binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    window_test.PACKAGES.update({"weston": "weston", "xprop": "x11-utils", "openbox": "openbox"})
    window_test.run_checks(lambda w: Checks(bke_binary, render_binary, w), work,
                           tools=("weston", "openbox", "Xvfb", "xdotool", "xprop", "import"),
                           kept="pictures and reports")


if __name__ == "__main__":
    main()
