#!/usr/bin/env python3
"""The window's figures of bke, measured from outside as a player sees them.

At every window size at once, each in an Xvfb of its own (3840 by 2160,
so that every size fits), it plays a match of two persons through XTest
clicks and keys, making each move at every size in turn, and times each
input to the moment its mark's pixels show in the window, polled with
XGetImage; then it runs the demonstration at every size at once. The sizes
are compared with each other, so they are measured side by side, under the
same load of the machine. It prints, one line a figure:

    mark_<size> <median ms> <worst ms>   input to mark, 19 moves (clicks and keys by turns)
    cpu_move_<size> <ms>                 CPU of bke per move (median of the 19)
    rss_<size> <MB>                      bke's peak memory (VmHWM) after them
    demo_cpu_<size> <% of a core>        CPU of `bke DEMO` over 30 s

Sizes: 640x480 (scale 1), 1920x1440 (scale 3), default (the default scale
of that screen: 2560x1920) and 3840x2160 (the whole screen: the window is
resized to it, as a window manager would for full screen).

Usage: window_figures.py BKE [SIZE ...]   (default: 640x480 default 3840x2160)
Needs Xvfb and the X client libraries libX11 and libXtst (Debian packages
xvfb, libx11-6, libxtst6). Exit status 0, or 1 with the reason on standard
error when a figure cannot be measured.
"""
import ctypes
import glob
import os
import statistics
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import virtual_display  # noqa: E402
from virtual_display import NoDisplay, RunFolders, wait_for  # noqa: E402

SCREEN = (3840, 2160)
TITLE = virtual_display.TITLE.encode()
# Each size: bke's settings, and the size the window is then given from
# outside (Xvfb has no window manager that would make one full screen).
SIZES = {"640x480": ({"BKE_SCALE": "1"}, None), "1920x1440": ({"BKE_SCALE": "3"}, None),
         "default": ({}, None), "3840x2160": ({}, SCREEN)}
# A drawn game whoever begins; the first move of the next game makes the tenth.
MOVES = [1, 2, 3, 5, 4, 6, 8, 7, 9]
NEXT_GAME_TIMEOUT = 20.0  # a drawn game's end and the coin toss take 11 s, the first toss 7.5 s
# Two drawn games and the first move of a third, and 30 s of the
# demonstration: sizes that cost the same differ by up to 10% in a figure of
# half as many.
MOVE_CELLS = MOVES * 2 + [1]
DEMO_SECONDS = 30.0


class Unmeasured(Exception):
    pass


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int)]  # the leading fields only


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_char * 256)]


class X:
    """The few Xlib and XTest calls the measurement needs."""

    def __init__(self, display):
        try:
            self.xlib = ctypes.CDLL("libX11.so.6")
            self.xtst = ctypes.CDLL("libXtst.so.6")
        except OSError as why:
            raise Unmeasured(f"no X client library ({why}): Debian packages libx11-6, libxtst6")
        x = self.xlib
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_char_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.POINTER(XImage), ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint]
        x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Unmeasured(f"cannot open the display {display}")
        self.root = x.XDefaultRootWindow(self.dpy)

    def close(self):
        self.xlib.XCloseDisplay(self.dpy)

    def find_window(self):
        """The top-level window titled TITLE, or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.xlib.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent),
                                    ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            name = ctypes.c_char_p()
            if self.xlib.XFetchName(self.dpy, children[i], ctypes.byref(name)) and name.value:
                if name.value == TITLE:
                    found = children[i]
                self.xlib.XFree(name)
        if children:
            self.xlib.XFree(children)
        return found

    def geometry(self, window):
        a = XWindowAttributes()
        self.xlib.XGetWindowAttributes(self.dpy, window, ctypes.byref(a))
        return a.x, a.y, a.width, a.height

    def pixel(self, window, x, y):
        image = self.xlib.XGetImage(self.dpy, window, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise Unmeasured("XGetImage failed")
        value = self.xlib.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.xlib.XDestroyImage(image)
        return value

    def shows(self, window, points, colour):
        """Whether any of the window `points` has `colour` (0xRRGGBB), read
        in one image of the rectangle around them."""
        x0, y0 = min(x for x, _ in points), min(y for _, y in points)
        w, h = max(x for x, _ in points) - x0 + 1, max(y for _, y in points) - y0 + 1
        image = self.xlib.XGetImage(self.dpy, window, x0, y0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise Unmeasured("XGetImage failed")
        try:
            return any(self.xlib.XGetPixel(image, x - x0, y - y0) & 0xFFFFFF == colour
                       for x, y in points)
        finally:
            self.xlib.XDestroyImage(image)

    def resize(self, window, size):
        self.xlib.XMoveResizeWindow(self.dpy, window, 0, 0, *size)
        self.xlib.XSync(self.dpy, 0)

    def focus(self, window):
        self.xlib.XSetInputFocus(self.dpy, window, 2, 0)  # RevertToParent, CurrentTime
        self.xlib.XSync(self.dpy, 0)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xlib.XFlush(self.dpy)

    def click(self):
        """Presses and releases the left button; returns when the release is sent."""
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xlib.XFlush(self.dpy)
        time.sleep(0.03)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.xlib.XFlush(self.dpy)

    def key(self, keysym):
        code = self.xlib.XKeysymToKeycode(self.dpy, keysym)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xlib.XFlush(self.dpy)
        sent = time.monotonic()
        time.sleep(0.03)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.xlib.XFlush(self.dpy)
        return sent


class CpuMeter:
    """CPU time of the threads a process has had, in nanoseconds: each
    thread's own counter (/proc/PID/task/TID/schedstat), kept after the
    thread ends. SDL's audio thread ends 1.5 s after the last sound, so a sum
    of the live threads alone would go back between two readings; a thread
    that ends between readings loses only its time since the last one. The
    process's total (/proc/PID/stat) keeps ended threads but counts in 10 ms
    ticks, too coarse for a move of 5 ms."""

    def __init__(self, pid):
        self.pid, self.seen = pid, {}

    def ns(self):
        for path in glob.glob(f"/proc/{self.pid}/task/*/schedstat"):
            try:
                with open(path) as f:
                    self.seen[path] = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass  # a thread that ended meanwhile
        return sum(self.seen.values())


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024 / 1e6
    raise Unmeasured("no VmHWM in /proc")


class Bke:
    def __init__(self, binary, display, size, *args):
        settings, self.resize_to = SIZES[size]
        # Folders of its own, so that no remembered setting counts.
        self.folders = RunFolders()
        env = self.folders.env(display, SDL_AUDIODRIVER="dummy", BKE_TRACE_FIRST_FRAME="1",
                               **settings)
        self.process = subprocess.Popen([binary, *args], env=env, cwd=self.folders.cwd,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self.shown = threading.Event()
        threading.Thread(target=self._read_errors, daemon=True).start()
        self.cpu = CpuMeter(self.process.pid)

    def _read_errors(self):
        for line in self.process.stderr:
            if line.startswith(b"bke: first frame at"):
                self.shown.set()

    def wait_window(self, x):
        """The window, once it shows its first frame at its final size."""
        if not self.shown.wait(20):
            raise Unmeasured("bke showed no frame")
        if self.resize_to:
            x.resize(x.find_window(), self.resize_to)
        deadline, last = time.monotonic() + 10, None
        while time.monotonic() < deadline:
            window = x.find_window()
            if window:
                geometry = x.geometry(window)
                if geometry == last and (not self.resize_to or geometry[2:] == self.resize_to):
                    return window, geometry
                last = geometry
            time.sleep(0.2)
        raise Unmeasured("bke's window did not settle")

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.folders.close()


def fit_picture(width, height):
    """Where the 640 by 480 picture lies in the window, as the host fits it by
    default: the largest whole factor that fits, else filling the window."""
    scale = min(width // 640, height // 480)
    if scale >= 1:
        return (width - 640 * scale) // 2, (height - 480 * scale) // 2, 640 * scale, 480 * scale
    if width * 3 >= height * 4:
        w, h = height * 4 // 3, height
    else:
        w, h = width, width * 3 // 4
    return (width - w) // 2, (height - h) // 2, w, h


def window_point(geometry, sx, sy):
    """The window pixel whose centre lies in screen pixel (sx, sy)'s area."""
    left, top, w, h = fit_picture(geometry[2], geometry[3])
    return left + (2 * sx + 1) * w // (2 * 640), top + (2 * sy + 1) * h // (2 * 480)


def cell_centre(cell):
    """The centre of a cell's mark: black once the mark is drawn, grey before."""
    column, row = (cell - 1) % 3, (cell - 1) // 3
    return 283 + 119 * column, 110 + 119 * row


# The status bar's text, screen pixels: white only while it names whose turn it is.
STATUS_TEXT = [(sx, sy) for sy in range(5, 31) for sx in range(0, 640)]
WHITE = 0xFFFFFF


def wait_black(x, window, point, since, timeout=2.0):
    while time.monotonic() - since < timeout:
        if x.pixel(window, *point) == 0:
            return time.monotonic() - since
    raise Unmeasured("a mark did not appear within 2 s")


class Seat:
    """One window size: an Xvfb of its own, a connection to it, and bke."""

    def __init__(self, size):
        self.size, self.x, self.bke = size, None, None
        try:
            self.display = virtual_display.VirtualDisplay(SCREEN)
        except NoDisplay as why:
            raise Unmeasured(str(why))
        try:
            self.x = X(self.display.name)
        except BaseException:
            self.close()
            raise

    def start(self, binary, *args):
        self.bke = Bke(binary, self.display, self.size, *args)

    def settle(self):
        self.window, self.geometry = self.bke.wait_window(self.x)

    def close(self):
        if self.bke:
            self.bke.stop()
        if self.x:
            self.x.close()
        self.display.close()

    def cpu_ns(self):
        return self.bke.cpu.ns()

    def pid(self):
        return self.bke.process.pid

    def turn_shown(self):
        """Whether the status bar names a player: a turn has begun."""
        points = sorted({window_point(self.geometry, sx, sy) for sx, sy in STATUS_TEXT})
        return self.x.shows(self.window, points, WHITE)

    def point(self, cell):
        return window_point(self.geometry, *cell_centre(cell))

    def move(self, i, cell):
        """Move i on `cell`, a click or a key by turns; its delay to the mark."""
        point = self.point(cell)
        if self.x.pixel(self.window, *point) == 0:
            raise Unmeasured(f"cell {cell} is taken before its move")
        if i % 2 == 0:
            self.x.move(self.geometry[0] + point[0], self.geometry[1] + point[1])
            time.sleep(0.05)
            self.x.click()
            sent = time.monotonic()
        else:
            sent = self.x.key(ord(str(cell)))
        try:
            return wait_black(self.x, self.window, point, sent)
        except Unmeasured as why:
            raise Unmeasured(f"move {i + 1}, cell {cell}, at window pixel {point}: {why}")


CLOCK_TICK = 65536 / 1193180  # the PC's clock tick, in seconds


def wait_for_clock_tick():
    """Sleeps until just after the PC's clock, which counts ticks since local
    midnight, reads its next tick."""
    now = time.time()
    local = time.localtime(now)
    since_midnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + now % 1
    next_tick = (int(since_midnight / CLOCK_TICK) + 1) * CLOCK_TICK
    time.sleep(next_tick - since_midnight + 0.002)


def open_seats(binary, sizes, *args):
    """A seat for each size, bke started in all of them at once, just after a
    clock tick: the game reads the clock for its random seed within a few
    milliseconds of starting, so all take the same seed."""
    seats = []
    try:
        for size in sizes:
            seats.append(Seat(size))
        wait_for_clock_tick()
        for seat in seats:
            seat.start(binary, *args)
        for seat in seats:
            try:
                seat.settle()
            except Unmeasured as why:
                raise Unmeasured(f"{seat.size}: {why}")
    except BaseException:
        for seat in seats:
            seat.close()
        raise
    return seats


def measure_moves(binary, sizes):
    """A match of two persons at every size at once, each move made at every
    size in turn within the same few seconds, so that a slow spell of the
    machine weighs on all sizes alike; one size after another the CPU per
    move of the same size differs by 30% from run to run."""
    seats = open_seats(binary, sizes)
    delays = {seat.size: [] for seat in seats}
    cpus = {seat.size: [] for seat in seats}
    try:
        for seat in seats:
            g = seat.geometry
            seat.x.move(g[0] + g[2] // 2, g[1] + g[3] // 2)
            seat.x.focus(seat.window)
        # Title, SPELEN, SPELER vs SPELER: the game reads them from its
        # key buffer one by one.
        for keysym in (0x20, ord("s"), ord("s")):
            for seat in seats:
                seat.x.key(keysym)
        for i, cell in enumerate(MOVE_CELLS):
            if i % len(MOVES) == 0:  # a coin toss, the first after the menu, then after a draw
                for seat in seats:
                    if not wait_for(seat.turn_shown, NEXT_GAME_TIMEOUT, every=0.05):
                        raise Unmeasured(f"{seat.size}: no turn began within "
                                         f"{NEXT_GAME_TIMEOUT:.0f} s of the coin toss")
            # Each size goes first as often as the others, and makes its
            # move alone: the next begins once the last is over.
            for seat in seats[i % len(seats):] + seats[:i % len(seats)]:
                before = seat.cpu_ns()
                try:
                    delays[seat.size].append(seat.move(i, cell) * 1000)
                except Unmeasured as why:
                    raise Unmeasured(f"{seat.size}: {why}")
                # The move is over when the game waits again: the status
                # bar follows the mark within a few milliseconds.
                time.sleep(0.5)
                cpus[seat.size].append((seat.cpu_ns() - before) / 1e6)
                time.sleep(0.2)
        rss = {seat.size: peak_rss_mb(seat.pid()) for seat in seats}
    finally:
        for seat in seats:
            seat.close()
    figures = {}
    for size in sizes:
        figures[f"mark_{size}"] = [statistics.median(delays[size]), max(delays[size])]
        figures[f"cpu_move_{size}"] = [statistics.median(cpus[size])]
        figures[f"rss_{size}"] = [rss[size]]
    return figures


def measure_demos(binary, sizes):
    """The demonstration at every size at once. Started together they read
    the same clock tick for their random seed, so they play the same games
    in step, and the figures differ only by what the window's size costs;
    one after another they would each play other games, and those differ by
    more than 10% over 30 s."""
    seats = open_seats(binary, sizes, "DEMO")
    try:
        before = [seat.cpu_ns() for seat in seats]
        time.sleep(DEMO_SECONDS)
        after = [seat.cpu_ns() for seat in seats]
    finally:
        for seat in seats:
            seat.close()
    return {f"demo_cpu_{size}": [(a - b) / 1e9 / DEMO_SECONDS * 100]
            for size, b, a in zip(sizes, before, after)}


def main():
    if len(sys.argv) < 2 or any(s not in SIZES for s in sys.argv[2:]):
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    sizes = sys.argv[2:] or ["640x480", "default", "3840x2160"]
    try:
        figures = measure_moves(binary, sizes)
        figures.update(measure_demos(binary, sizes))
    except Unmeasured as why:
        sys.exit(f"window_figures: {why}")
    for key, values in figures.items():
        print(key, *(f"{v:.2f}" for v in values))


if __name__ == "__main__":
    main()
