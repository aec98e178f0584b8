#!/usr/bin/env python3
"""bke.exe proved under Wine on an Xvfb of its own, in a prefix and home of
the run's own (wine_session), its sound into files (alsa_capture).

Started as from a console (`wine bke.exe`, its output into a file) in the
user's profile folder, as Explorer starts a program, at scale 1, bke.exe must
show the title screen pixel for pixel as docs/pictures/title.png has it;
play move.scenario through xdotool, each shot as the scripted host
(bke-scenario) renders it (the real coin toss is followed as game_test.py
follows it); save F12's picture into the user's Pictures folder with the
scripted host's pixels; end with status 0 when its window is closed as a
window manager's close button does, leaving the scripted host's closing
screen on its console; and sound the move's effect whole: 50 tones at their
pitches, 85.8 ms, no gap over 1 ms.

Usage: wine_check.py BKE_EXE BKE_SCENARIO WORK_DIR
Exit status 0 when every check passes, 77 when a tool is missing, 1
otherwise.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")
sys.path.insert(0, E2E)
import compare_screen  # noqa: E402
import sound_tones  # noqa: E402
from game_test import BEGINNER_TIMES  # noqa: E402
from virtual_display import TITLE, VirtualDisplay, wait_for  # noqa: E402
from window_test import Checks, Failure  # noqa: E402

import alsa_capture  # noqa: E402
from wine_session import WineSession, reap_helpers  # noqa: E402

SCENARIO = os.path.join(HERE, "move.scenario")
CLOSING_SCENARIO = os.path.join(HERE, "closing.scenario")
TITLE_PICTURE = os.path.join(HERE, "..", "..", "docs", "pictures", "title.png")
SCREEN = (1024, 768)
XDOTOOL_KEYS = {"Space": "space"}
MOVE_EFFECT = 5  # a mark's sound; the coin toss sounds effect 1
TOOLS = {"Xvfb": "xvfb", "xdotool": "xdotool", "import": "imagemagick", "wine": "wine",
         "wineserver": "wine"}


def scripted(scenario_binary, scenario, out, *options):
    """Runs bke-scenario; gives what it left on standard output."""
    os.makedirs(out, exist_ok=True)
    result = subprocess.run([scenario_binary, *options, scenario, out], capture_output=True,
                            timeout=120)
    if result.returncode != 0:
        raise Failure(f"bke-scenario failed: {result.stderr.decode().strip()}")
    return result.stdout


def steps(path):
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split(None, 1)
            if words:
                yield words[0], words[1].strip() if len(words) > 1 else ""


class WindowsProgram:
    """bke.exe under Wine: its window, its console and its standard error."""

    def __init__(self, wine, exe, work):
        self.wine, self.work = wine, work
        self.console_path = os.path.join(work, "console.txt")
        self.errors_path = os.path.join(work, "errors.txt")
        settings = dict(BKE_SCALE="1", BKE_VOLUME="100", BKE_TRACE_FIRST_FRAME="1")
        self.env = dict(wine.env, **settings)
        with open(self.console_path, "wb") as console, open(self.errors_path, "wb") as errors:
            # Wine's clock for Windows programs is CLOCK_MONOTONIC_RAW: the
            # first frame's time is on it.
            self.started = time.clock_gettime(time.CLOCK_MONOTONIC_RAW)
            self.process = subprocess.Popen(["wine", exe], cwd=wine.user_folder(), env=self.env,
                                            stdin=subprocess.DEVNULL, stdout=console,
                                            stderr=errors)
        self.window = None

    def run(self, *command, check=True):
        result = subprocess.run(list(command), env=self.env, capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.decode().strip()}")
        return result.stdout.decode()

    def errors(self):
        with open(self.errors_path, "rb") as f:
            return [line.rstrip("\r") for line in f.read().decode(errors="replace").splitlines()]

    def console(self):
        with open(self.console_path, "rb") as f:
            return f.read()

    def first_frame_seconds(self):
        for line in self.errors():
            if line.startswith("bke: first frame at "):
                return float(line.split()[-1]) - self.started
        return None

    def wait_window(self):
        def found():
            if self.process.poll() is not None:
                raise Failure(f"bke.exe ended with status {self.process.returncode} before its "
                              f"window appeared: {self.errors()}")
            return self.run("xdotool", "search", "--name", f"^{TITLE}$", check=False).split()
        windows = wait_for(found, timeout=60, every=0.05)
        if not windows:
            raise Failure("no window titled " + TITLE)
        self.window = windows[0]
        if not wait_for(self.first_frame_seconds, timeout=20):
            raise Failure("bke.exe did not report its first frame")
        self.run("xdotool", "windowfocus", self.window)

    def screenshot(self, path):
        self.run("import", "-window", self.window, "-depth", "8", "ppm:" + path)
        with open(path, "rb") as f:
            return f.read()

    def settled_screenshot(self, path, timeout=5.0):
        """A screenshot once the picture stays the same for a moment."""
        deadline = time.monotonic() + timeout
        last = self.screenshot(path)
        while time.monotonic() < deadline:
            time.sleep(0.25)
            shot = self.screenshot(path)
            if shot == last:
                return
            last = shot

    def click(self, x, y):
        """A left click on the centre of screen pixel (x, y) of the window."""
        size = dict(line.split("=", 1) for line in
                    self.run("xdotool", "getwindowgeometry", "--shell", self.window).split())
        left, top, w, h = compare_screen.fit_picture(int(size["WIDTH"]), int(size["HEIGHT"]))
        wx = left + (2 * x + 1) * w // (2 * compare_screen.WIDTH)
        wy = top + (2 * y + 1) * h // (2 * compare_screen.HEIGHT)
        self.run("xdotool", "mousemove", "--window", self.window, str(wx), str(wy), "click", "1")

    def close_window(self):
        self.run(sys.executable, os.path.join(E2E, "x11_close.py"), self.window)

    def wait_exit(self, timeout=15):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"bke.exe did not end within {timeout} s of its window's closing")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WineChecks(Checks):
    def same_screen(self, name, shot, expected):
        """Whether the shot shows the expected PNG, and the report of it."""
        report = os.path.join(self.work, name + ".txt")
        with open(report, "w") as f:
            same = compare_screen.compare(shot, expected, f)
        with open(report) as f:
            return same, f.read()

    def title_screen(self, program):
        """The title screen stays for a few seconds: the first picture that
        shows it."""
        shot = os.path.join(self.work, "title.ppm")
        same, report = False, ""
        for _ in range(25):
            program.screenshot(shot)
            same, report = self.same_screen("title", shot, TITLE_PICTURE)
            if same:
                break
            time.sleep(0.2)
        self.check("the title screen is docs/pictures/title.png pixel for pixel", same, report)

    def play(self, program, rendered):
        """Plays move.scenario on the window; `rendered` maps a beginner to
        the folder of its scripted pictures, narrowed to one at the coin
        toss. Gives the folder of the pictures the window followed."""
        candidates = dict(rendered)
        for verb, arg in steps(SCENARIO):
            if verb == "wait":
                time.sleep(float(arg))
            elif verb == "key":
                program.run("xdotool", "key", XDOTOOL_KEYS.get(arg, arg))
            elif verb == "click":
                program.click(*(int(v) for v in arg.split()))
            elif verb == "shot" and arg == "title":
                self.title_screen(program)
            elif verb == "shot":
                shot = os.path.join(self.work, arg + ".ppm")
                program.settled_screenshot(shot)
                results = {b: self.same_screen(arg, shot, os.path.join(d, arg + ".png"))
                           for b, d in candidates.items()}
                if len(candidates) > 1 and any(same for same, _ in results.values()):
                    candidates = {b: d for b, d in candidates.items() if results[b][0]}
                ok = any(same for same, _ in results.values())
                self.check(f"the window shows the scripted host's {arg} screen", ok,
                           next(iter(results.values()))[1])
                if not ok:
                    raise Failure(f"the session went its own way at {arg}")
        return next(iter(candidates.values()))

    def picture(self, program, wine, expected):
        """F12: the picture in the user's Pictures folder, the same pixels
        as the scripted host's of the same moment."""
        saved = os.path.join(wine.user_folder(), "Pictures", "bke-0001.png")
        program.run("xdotool", "key", "F12")
        wait_for(lambda: any(line.startswith("bke: saved") for line in program.errors()),
                 timeout=10)
        if not os.path.exists(saved):
            self.check("F12 saves bke-0001.png in the user's Pictures folder", False,
                       f"standard error: {program.errors()}")
            return
        got, want = (compare_screen.read_palette_png(p) for p in (saved, expected))
        with open(saved, "rb") as a, open(expected, "rb") as b:
            same_file = a.read() == b.read()
        self.check("F12's picture in the user's Pictures folder is the scripted host's move "
                   f"({'the same file' if same_file else 'the same pixels'})", got == want,
                   f"{saved} differs from {expected}")

    def sound(self, capture):
        """The effects of each opening of the device, told apart by the
        pitches they match: the two keys' and the move's (effect 5) must be
        whole. The coin toss's (effect 1) are listed: their lowest tones are
        shorter than a period of their pitch, which no measure gives."""
        heard = []
        for n, path in enumerate(capture.openings()):
            shutil.copy(path, os.path.join(self.work, f"sound-{n}.raw"))  # kept with the pictures
            samples = alsa_capture.read_samples(path)
            by_kind = {kind: sound_tones.find_effects(samples, alsa_capture.RATE, kind)
                       for kind in (MOVE_EFFECT, 1)}
            for effects in zip(*by_kind.values()):
                kind, effect = max(zip(by_kind, effects), key=lambda pair: pair[1].tones_found)
                heard.append((kind, effect))
                print(f"sound: opening {n}, {effect.start / alsa_capture.RATE:5.3f} s: effect {kind}, "
                      f"{effect.describe()}")
        keyed = [effect for kind, effect in heard if kind == MOVE_EFFECT]
        self.check("the sounds of the two keys and the move are whole in the capture: 50 tones "
                   "each, 85.8 ms, no gap over 1 ms",
                   len(keyed) == 3 and all(effect.whole() for effect in keyed),
                   f"{len(keyed)} effects {MOVE_EFFECT}: " +
                   "; ".join(effect.describe() for effect in keyed))

    def run(self, display):
        rendered = {b: os.path.join(self.work, f"scripted-{b}") for b in BEGINNER_TIMES}
        for beginner, out in rendered.items():
            scripted(self.render_binary, SCENARIO, out, "--time-of-day", BEGINNER_TIMES[beginner])
        closing = scripted(self.render_binary, CLOSING_SCENARIO, os.path.join(self.work, "closing"))
        with WineSession(display) as wine:
            print(f"figure: the prefix made in {wine.start():.1f} s")
            program = WindowsProgram(wine, self.bke_binary, self.work)
            try:
                program.wait_window()
                print(f"figure: start to first frame {program.first_frame_seconds() * 1000:.0f} ms")
                followed = self.play(program, rendered)
                self.picture(program, wine, os.path.join(followed, "move.png"))
                program.close_window()
                status = program.wait_exit()
                self.check("closing the window ends bke.exe with status 0", status == 0,
                           f"status {status}, standard error: {program.errors()}")
            finally:
                program.stop()
            console = program.console()
            self.check("the console shows the scripted host's closing screen", console == closing,
                       f"the console has {console!r}")
            said = [line for line in program.errors()
                    if not line.startswith(("bke: first frame at ", "bke: saved "))]
            self.check("nothing unexpected on standard error", not said, str(said))
            self.sound(wine.capture)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    exe, scenario_binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        packages = ", ".join(sorted({TOOLS[tool] for tool in missing}))
        print(f"skipped: {', '.join(missing)} not installed (Debian: {packages})")
        sys.exit(77)
    os.makedirs(work, exist_ok=True)
    work = tempfile.mkdtemp(dir=work)
    checks = WineChecks(exe, scenario_binary, work)
    with VirtualDisplay(SCREEN) as display:
        try:
            checks.run(display)
        except Failure as failure:
            checks.check("the check ran to its end", False, str(failure))
    reap_helpers()
    print(f"{checks.passed} passed, {checks.failed} failed (pictures and reports in {work})")
    sys.exit(0 if checks.failed == 0 else 1)


if __name__ == "__main__":
    main()
