#!/usr/bin/env python3
"""End-to-end test of a whole session of the real bke under Xvfb.

Plays game.scenario on the real window through xdotool: the title, the menu,
SPELER vs SPELER, a game won by clicks, a draw by digit keys, STOP and EINDE.
At each shot the window must show, pixel for pixel, what bke-scenario renders
for the same moment on the scripted host. The random coin toss of the real
game is matched by rendering the scenario twice, with a time of day that
lets player 1 begin and one that lets player 2 begin, and following the one
whose coin toss the window shows. At the end bke must exit with status 0 and
leave the closing screen on standard output.

At scale 2 the marks and the moves come as partial updates that the X
server scales, which scale 1 does not show.

Usage: game_test.py BKE BKE_SCENARIO WORK_DIR [SCALE]
Exit status 0 when every check passes, 77 when a tool is missing, 1 otherwise.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare_screen  # noqa: E402
from window_test import Bke, Checks, Failure, VirtualDisplay  # noqa: E402

SCENARIO = os.path.join(HERE, "game.scenario")
# Times of day whose seed makes player 1, and player 2, win the first toss.
BEGINNER_TIMES = {1: "43201", 2: "43200"}
XDOTOOL_KEYS = {"Space": "space", "Esc": "Escape", "Enter": "Return"}


def steps():
    with open(SCENARIO) as f:
        for line in f:
            words = line.split("#", 1)[0].split(None, 1)
            if words:
                yield words[0], words[1].strip() if len(words) > 1 else ""


def render(scenario_binary, work, beginner):
    out = os.path.join(work, f"scripted-{beginner}")
    os.makedirs(out, exist_ok=True)
    result = subprocess.run([scenario_binary, "--time-of-day", BEGINNER_TIMES[beginner], SCENARIO,
                             out], capture_output=True, timeout=120)
    if result.returncode != 0:
        raise Failure(f"bke-scenario failed: {result.stderr.decode().strip()}")
    return out


def matches(shot, expected, report_path):
    with open(report_path, "w") as report:
        return compare_screen.compare(shot, expected, report)


def play(checks, bke, rendered):
    """Plays the scenario on the window; `rendered` maps a beginner to the
    folder of its scripted pictures, narrowed to one at the coin toss."""
    candidates = dict(rendered)
    for verb, arg in steps():
        if verb == "wait":
            time.sleep(float(arg))
        elif verb == "key":
            bke.key(XDOTOOL_KEYS.get(arg, arg))
        elif verb == "type":
            bke.run("xdotool", "type", "--delay", "50", arg)
        elif verb == "click":
            bke.click_letterboxed(*(int(v) for v in arg.split()))
        elif verb == "shot":
            shot = os.path.join(checks.work, arg + ".ppm")
            bke.settled_screenshot(shot)
            report = os.path.join(checks.work, arg + ".txt")
            same = {b: matches(shot, os.path.join(d, arg + ".png"), report)
                    for b, d in candidates.items()}
            if len(candidates) > 1 and any(same.values()):
                candidates = {b: d for b, d in candidates.items() if same[b]}
            ok = any(same.values())
            with open(report) as f:
                checks.check(f"the window shows the scripted host's {arg} screen", ok, f.read())
            if not ok:
                raise Failure(f"the session went its own way at {arg}")


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    bke_binary, scenario_binary, work = (os.path.abspath(a) for a in sys.argv[1:4])
    scale = sys.argv[4] if len(sys.argv) == 5 else "1"
    missing = [tool for tool in ("Xvfb", "xdotool", "import") if not shutil.which(tool)]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (Debian: xvfb, xdotool, imagemagick)")
        sys.exit(77)
    os.makedirs(work, exist_ok=True)
    work = tempfile.mkdtemp(dir=work)
    checks = Checks(bke_binary, None, work)
    display = VirtualDisplay()
    bke = None
    try:
        rendered = {b: render(scenario_binary, work, b) for b in BEGINNER_TIMES}
        bke = Bke(bke_binary, display, work, BKE_SCALE=scale)
        bke.wait_window()
        play(checks, bke, rendered)
        checks.exits_cleanly("EINDE", bke, bke.wait_exit())
        checks.check("the closing screen is on standard output",
                     b"Boter, Kaas en Eieren" in bke.output and b"VANDRAAK" in bke.output,
                     bke.output.decode(errors="replace"))
    except Failure as failure:
        checks.check("the session ran to its end", False, str(failure))
    finally:
        if bke:
            bke.stop()
        display.close()
    print(f"{checks.passed} passed, {checks.failed} failed (pictures and reports in {work})")
    sys.exit(0 if checks.failed == 0 else 1)


if __name__ == "__main__":
    main()
