#!/usr/bin/env python3
"""End-to-end test of the real bke on X displays of every depth.

At each depth (Xvfb -screen 0 WxHxDEPTH: 8, 15, 16, 24, 30) bke is started
twice: drawn by the X server (X Render at scale 2, the copy runs once the
window has another shape) and through SDL's window surface
(SDL_FRAMEBUFFER_ACCELERATION=0).
Where a depth is drawn, each way must show the scripted host's start screen
in the colour bits that the display keeps, and both ways the same pixels;
where it is not, bke must end with status 1 and the one line that says so.

Usage: depth_test.py BKE BKE_SCENARIO WORK_DIR
Exit status 0 when every check passes, 77 when a tool is missing, 1 otherwise.
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_screen  # noqa: E402
from window_test import Bke, Checks, VirtualDisplay, run_checks  # noqa: E402

SCREEN = (1400, 1000)  # room for a window at scale 2
OTHER_SHAPE = (1000, 600)  # the picture at 1.25 between bars (filled)
# Depth: the bits of red, green and blue it keeps. SDL chooses a visual of
# true colour at every depth, 3-3-2 at 8.
DEPTHS = {8: (3, 3, 2), 15: (5, 5, 5), 16: (5, 6, 5), 24: (8, 8, 8),
          30: (8, 8, 8)}  # of the 10 bits a channel, x11_shot.py reads the high 8
# SDL's window surface has no format for 8 bits in true colour nor for 10
# bits a channel.
SURFACE_CANNOT = ("bke: cannot open the window: bke does not draw on an X display of depth {} "
                  "through SDL's window surface, which SDL_FRAMEBUFFER_ACCELERATION chose "
                  "(SDL said: Unknown window pixel format)")
X11_SHOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11_shot.py")
WAYS = {"x11": {}, "surface": {"SDL_FRAMEBUFFER_ACCELERATION": "0"}}


class DepthChecks(Checks):
    def shows(self, name, bke, expected, bits, scaling="sharp"):
        shot = os.path.join(self.work, name + ".ppm")
        bke.settled_screenshot(shot, reader=X11_SHOT)
        report = os.path.join(self.work, name + ".txt")
        with open(report, "w") as f:
            same = compare_screen.compare(shot, expected, f, scaling=scaling, bits=bits)
        with open(report) as f:
            self.check(f"{name} shows the scripted host's start screen", same, f.read())
        with open(shot, "rb") as f:
            return f.read()

    def run(self, display):
        display.close()  # each depth has a display of its own
        title = self.expected_screen("start", 1.0)
        for depth, drawn in DEPTHS.items():
            display = VirtualDisplay(depth=depth, size=SCREEN)
            try:
                shots = {}
                for way, settings in WAYS.items():
                    name = f"depth-{depth}-{way}"
                    # A settings file of each run's own: Ctrl+S below is kept there.
                    config = os.path.join(self.work, name)
                    bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="2",
                              XDG_CONFIG_HOME=config, **settings)
                    try:
                        cannot = way == "surface" and depth in (8, 30)
                        said = SURFACE_CANNOT.format(depth) if cannot else drawn
                        if isinstance(said, str):
                            status = bke.wait_exit()
                            self.check(f"{name}: one line and status 1",
                                       status == 1 and bke.errors == [said],
                                       f"status {status}, standard error: {bke.errors}")
                            continue
                        bke.wait_window()
                        shots[way] = self.shows(name, bke, title, said)
                        bke.resize(*OTHER_SHAPE)
                        bke.key("ctrl+s")
                        shots[way + "-filled"] = self.shows(name + "-filled", bke, title, said,
                                                            scaling="fill")
                    finally:
                        bke.stop()
                if "x11" in shots and "surface" in shots:
                    for kind in ("", "-filled"):
                        self.check(f"depth {depth}{kind}: the X server's picture and SDL's window "
                                   "surface are the same pixels",
                                   shots["x11" + kind] == shots["surface" + kind])
            finally:
                display.close()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    bke_binary, render_binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    run_checks(lambda w: DepthChecks(bke_binary, render_binary, w), work,
               kept="pictures and reports")


if __name__ == "__main__":
    main()
