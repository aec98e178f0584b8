#!/usr/bin/env python3
"""End-to-end test of the real bke under Xvfb.

Starts a virtual X server on a free display, runs bke in it, and checks what
a player would see and do: the window at the chosen scale, the picture pixel
for pixel against the scripted host's rendering of the same moment (also
after another window covered it), a key that reaches the game, and the
three ways out that end with status 0 (the
game's own Esc, closing the window, SIGTERM).

Usage: window_test.py BKE BKE_SCENARIO WORK_DIR
Exit status 0 when every check passes, 77 when Xvfb, xdotool or ImageMagick's
import is missing (CTest reports the test skipped), 1 otherwise.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_screen  # noqa: E402
# The display and the folders of a run's own; the names stay importable from
# here for the tests that import them from this module.
from virtual_display import SCREEN, TITLE, NoDisplay, RunFolders, VirtualDisplay  # noqa: E402,F401

EINDE = (480, 390)  # a point inside the menu's EINDE button
HIDDEN = "hidden"
LETTERBOXED = (1000, 600)  # the picture 800x600 between bars 100 pixels wide
SMALL = (501, 377)  # filled: 501x375 between bars of 1 pixel, fewer pixels than the screen
LARGE = (1400, 1000)  # filled: 1333x1000, a scale of 2.08 (and on the screen, from where it is)
HERE = os.path.dirname(os.path.abspath(__file__))


def arrow(scale):
    return f"arrow {11 * scale}x{19 * scale}"  # the DOS arrow, 11 by 19 pixels at scale 1


class Failure(Exception):
    pass


class Bke:
    """The real bke in the virtual display, its standard error collected."""

    def __init__(self, binary, display, work, *args, cwd=None, **settings):
        # Settings, home and pictures folders of the test's own (under
        # `work`), never the player's; `settings` win over them.
        self.folders = RunFolders(work)
        supp = os.path.join(HERE, "lsan.supp")
        defaults = dict(BKE_TRACE_FIRST_FRAME="1", SDL_AUDIODRIVER="dummy",
                        LSAN_OPTIONS=f"suppressions={supp}:print_suppressions=0")
        self.env = self.folders.env(display, **{**defaults, **settings})
        self.errors, self.first_frame = [], threading.Event()
        self.process = subprocess.Popen([binary, *args], cwd=cwd or work, env=self.env,
                                        stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.output = b""
        self.readers = [threading.Thread(target=self._read_errors, daemon=True),
                        threading.Thread(target=self._read_output, daemon=True)]
        for reader in self.readers:
            reader.start()
        self.window = None

    def _read_errors(self):
        for line in self.process.stderr:
            text = line.decode(errors="replace").rstrip("\n")
            if text.startswith("bke: first frame at"):
                self.first_frame.set()
            else:
                self.errors.append(text)

    def _read_output(self):
        self.output = self.process.stdout.read()

    def run(self, *command, check=True):
        result = subprocess.run(list(command), env=self.env, capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.decode().strip()}")
        return result.stdout.decode()

    def wait_window(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"bke ended with status {self.process.returncode} before its window "
                              f"appeared: {self.errors}")
            found = self.run("xdotool", "search", "--name", f"^{TITLE}$", check=False).split()
            if found:
                self.window = found[0]
                break
            time.sleep(0.05)
        else:
            raise Failure("no window titled " + TITLE)
        if not self.first_frame.wait(20):
            raise Failure(f"bke did not report its first frame: {self.errors[-5:]}")
        self.run("xdotool", "windowfocus", "--sync", self.window)

    def size(self):
        geometry = dict(line.split("=", 1)
                        for line in self.run("xdotool", "getwindowgeometry", "--shell",
                                             self.window).split())
        return int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def screenshot(self, path, reader=None, region=()):
        """`reader`: a tool that writes the window, or its `region` (x, y, w,
        h), as `reader WINDOW PATH [X Y W H]` does (x11_shot.py); ImageMagick's
        import by default."""
        if reader:
            self.run(sys.executable, reader, self.window, path, *(str(v) for v in region))
        else:
            self.run("import", "-window", self.window, "-depth", "8", "ppm:" + path)
        with open(path, "rb") as f:
            return f.read()

    def settled_screenshot(self, path, timeout=5.0, reader=None, region=()):
        """A screenshot once the picture stays the same for a moment."""
        deadline = time.monotonic() + timeout
        last = self.screenshot(path, reader, region)
        while time.monotonic() < deadline:
            time.sleep(0.25)
            shot = self.screenshot(path, reader, region)
            if shot == last:
                return
            last = shot

    def key(self, name):
        self.run("xdotool", "key", name)

    def point_at(self, wx, wy):
        self.run("xdotool", "mousemove", "--window", self.window, str(wx), str(wy))

    def pointer(self):
        """The pointer the X server shows now: "hidden", "arrow WxH", or
        what x11_cursor.py says of anything else."""
        text = self.run(sys.executable, os.path.join(HERE, "x11_cursor.py")).strip()
        size, _, opaque, _, white, _, black = text.split()
        if opaque == "0":
            return HIDDEN
        if int(white) > 0 and int(black) > 0 and int(white) + int(black) == int(opaque):
            return "arrow " + size  # white with a black edge, nothing else
        return text

    def resize(self, width, height):
        self.run("xdotool", "windowsize", "--sync", self.window, str(width), str(height))

    def title(self):
        return self.run("xdotool", "getwindowname", self.window).rstrip("\n")

    def click_letterboxed(self, x, y, scaling="sharp"):
        """A left click on the centre of screen pixel (x, y) as the window
        shows it now."""
        left, top, w, h = compare_screen.fit_picture(*self.size(), scaling)
        wx = left + (2 * x + 1) * w // (2 * compare_screen.WIDTH)
        wy = top + (2 * y + 1) * h // (2 * compare_screen.HEIGHT)
        self.run("xdotool", "mousemove", "--window", self.window, str(wx), str(wy), "click", "1")

    def close_window(self):
        self.run(sys.executable, os.path.join(HERE, "x11_close.py"), self.window)

    def wait_exit(self, timeout=15):
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure(f"bke did not end within {timeout} s")
        # The pipes are read to their end by threads of their own: what bke
        # wrote last (the closing screen) is there only once they are done.
        for reader in self.readers:
            reader.join(timeout=10)
        return status

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Checks:
    def __init__(self, bke_binary, render_binary, work):
        self.bke_binary, self.render_binary, self.work = bke_binary, render_binary, work
        self.passed = self.failed = 0

    def check(self, name, condition, detail=""):
        if condition:
            self.passed += 1
            print(f"ok: {name}")
        else:
            self.failed += 1
            print(f"FAILED: {name}" + (f": {detail}" if detail else ""))

    def expected_screen(self, name, end, keys=()):
        """The scripted host's screen at `end` seconds with `keys` [(seconds,
        key name of a scenario)] sent, rendered by bke-scenario."""
        lines, now = [], 0.0
        for at, key in list(keys):
            lines += [f"wait {at - now}", f"key {key}"]
            now = at
        lines += [f"wait {end - now}", f"shot {name}"]
        scenario = os.path.join(self.work, name + ".scenario")
        with open(scenario, "w") as f:
            f.write("\n".join(lines) + "\n")
        result = subprocess.run([self.render_binary, scenario, self.work], cwd=self.work,
                                capture_output=True, timeout=60)
        if result.returncode != 0:
            raise Failure(f"bke-scenario failed: {result.stderr.decode().strip()}")
        return os.path.join(self.work, name + ".png")

    def compare(self, name, bke, expected, scaling="sharp"):
        shot = os.path.join(self.work, name + ".ppm")
        bke.settled_screenshot(shot)
        with open(os.path.join(self.work, name + ".txt"), "w") as report:
            same = compare_screen.compare(shot, expected, report, scaling=scaling)
        with open(os.path.join(self.work, name + ".txt")) as report:
            self.check(f"the window shows the scripted host's {name} screen", same, report.read())

    def exits_cleanly(self, name, bke, status, said=()):
        """`said`: the lines standard error is to hold, the host's own feedback."""
        self.check(f"{name} ends bke with status 0", status == 0,
                   f"status {status}, standard error: {bke.errors}")
        self.check(f"{name}: nothing unexpected on standard error", bke.errors == list(said),
                   str(bke.errors))

    def run(self, display):
        title = self.expected_screen("start", 1.0)
        menu = self.expected_screen("menu", 3.0, [(1.0, "Space")])

        # At scale 1: the start screen, a key that reaches the game, then Esc.
        bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="1")
        try:
            bke.wait_window()
            self.check("BKE_SCALE=1 opens a 640x480 window", bke.size() == (640, 480), str(bke.size()))
            self.compare("start", bke, title)
            # Covered by another window and uncovered: the X server keeps
            # nothing of a window beneath, bke draws it again on Expose.
            bke.run(sys.executable, os.path.join(HERE, "x11_cover.py"))
            self.compare("start-uncovered", bke, title)
            bke.point_at(100, 100)
            self.check("the pointer is hidden while the game hides it", bke.pointer() == HIDDEN,
                       bke.pointer())
            bke.key("space")
            self.compare("menu", bke, menu)
            self.check("the menu shows the arrow pointer", bke.pointer() == arrow(1), bke.pointer())
            bke.key("Escape")
            self.exits_cleanly("Esc in the menu", bke, bke.wait_exit())
            self.check("the closing screen is written to standard output", TITLE.encode() in bke.output)
        finally:
            bke.stop()

        # At scale 2: the same pictures, twice the size; a click on EINDE.
        bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="2")
        try:
            bke.wait_window()
            self.check("BKE_SCALE=2 opens a 1280x960 window", bke.size() == (1280, 960), str(bke.size()))
            self.compare("start-at-scale-2", bke, title)
            bke.key("space")
            self.compare("menu-at-scale-2", bke, menu)
            bke.point_at(100, 100)
            self.check("the arrow pointer is twice the size at scale 2", bke.pointer() == arrow(2),
                       bke.pointer())
            # A window of another shape: the picture at scale 1 between black
            # bars (sharp scaling), then, after Ctrl+S, letterboxed at 1.25
            # (fill); a click still lands on the screen pixel under it.
            bke.resize(*LETTERBOXED)
            self.check(f"the window takes the size {LETTERBOXED}", bke.size() == LETTERBOXED,
                       str(bke.size()))
            self.compare("menu-sharp", bke, menu)
            bke.key("ctrl+s")
            self.compare("menu-letterboxed", bke, menu, scaling="fill")
            self.check("the arrow pointer follows the picture's scale (1.25) to 1",
                       bke.pointer() == arrow(1), bke.pointer())
            for name, size in (("menu-small", SMALL), ("menu-large", LARGE)):
                bke.resize(*size)
                self.compare(name, bke, menu, scaling="fill")
            bke.click_letterboxed(*EINDE, scaling="fill")
            self.exits_cleanly("a click on EINDE", bke, bke.wait_exit(), ["bke: scaled to fill"])
        finally:
            bke.stop()

        # The default scale on a 1600x1200 desktop is 2; closing the window.
        # SDL's own window surface, which a named framebuffer chooses, shows
        # the same pictures as the X server's scaling (scaling to fill, as
        # Ctrl+S left it in the settings file).
        bke = Bke(self.bke_binary, display, self.work, SDL_FRAMEBUFFER_ACCELERATION="0")
        try:
            bke.wait_window()
            self.check("the default window fits the desktop at scale 2", bke.size() == (1280, 960),
                       str(bke.size()))
            self.compare("start-on-the-window-surface", bke, title)
            bke.resize(*SMALL)
            self.compare("start-small-on-the-window-surface", bke, title, scaling="fill")
            bke.close_window()
            self.exits_cleanly("closing the window", bke, bke.wait_exit())
        finally:
            bke.stop()

        # SIGTERM, as a session that ends sends it.
        bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="1")
        try:
            bke.wait_window()
            bke.process.send_signal(signal.SIGTERM)
            self.exits_cleanly("SIGTERM", bke, bke.wait_exit())
        finally:
            bke.stop()


# The Debian package of each tool the end-to-end tests use.
PACKAGES = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick",
            "prlimit": "util-linux"}


def run_checks(make_checks, work, tools=("Xvfb", "xdotool", "import"), kept="files"):
    """Runs make_checks(work).run(display) in an Xvfb of its own and exits:
    77 when a tool is missing, 1 when a check failed, 0 otherwise."""
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        packages = ", ".join(PACKAGES[tool] for tool in missing)
        print(f"skipped: {', '.join(missing)} not installed (Debian: {packages})")
        sys.exit(77)
    os.makedirs(work, exist_ok=True)
    work = tempfile.mkdtemp(dir=work)
    checks = make_checks(work)
    try:
        with VirtualDisplay() as display:
            try:
                checks.run(display)
            except Failure as failure:
                checks.check("the test ran to its end", False, str(failure))
    except NoDisplay as why:
        checks.check("the virtual display started", False, str(why))
    print(f"{checks.passed} passed, {checks.failed} failed ({kept} in {work})")
    sys.exit(0 if checks.failed == 0 else 1)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    bke_binary, render_binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    run_checks(lambda w: Checks(bke_binary, render_binary, w), work,
               kept="pictures and reports")


if __name__ == "__main__":
    main()
