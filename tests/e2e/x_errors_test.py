#!/usr/bin/env python3
"""End-to-end test of the real bke when its X requests fail.

A window destroyed by another client (xdotool windowclose, which no X
program is asked about) ends bke as closing the window does: status 0,
nothing on standard error, the closing screen on standard output; idle in
the menu, busy in the demonstration, and drawn through SDL's window surface.

An X server short of memory (Xvfb with an address-space limit of 20 MB above
what it has at the start) refuses the 63 MB pixmap that a picture 32767
pixels wide needs at a scale the X Render path does not draw: bke goes on,
with a picture of its own pixels, in bands, and with nothing said.

Usage: x_errors_test.py BKE BKE_SCENARIO WORK_DIR
Exit status 0 when every check passes, 77 when a tool is missing, 1 otherwise.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare_screen  # noqa: E402
from window_test import TITLE, Bke, Checks, run_checks  # noqa: E402

X11_SHOT = os.path.join(HERE, "x11_shot.py")
HUGE = (32767, 24575)  # X's largest window of 4:3
REGION = (0, 0, 700, 500)  # of the huge window: its corner, where the bar meets the picture
SHORT_OF_MEMORY = 20 * 1024 * 1024  # bytes the X server may take beyond its start
DESTROYED = {  # how bke runs: its arguments and settings
    "idle at the start screen": ((), {}),
    "busy in the demonstration": (("DEMO",), {}),
    "on SDL's window surface": ((), {"SDL_FRAMEBUFFER_ACCELERATION": "0"}),
}


def region_differences(shot_path, png_path, window, region, scaling):
    """The pixels of a screenshot of `region` (x, y, w, h) of a window of size
    `window` that differ from what the window is to show there."""
    _, _, shot = compare_screen.read_ppm(shot_path)
    _, _, palette, expected = compare_screen.read_palette_png(png_path)
    left, top, w, h = compare_screen.fit_picture(*window, scaling)
    x0, y0, rw, rh = region
    wrong = 0
    for j in range(rh):
        wy = y0 + j
        for i in range(rw):
            wx = x0 + i
            if left <= wx < left + w and top <= wy < top + h:
                x = (2 * (wx - left) + 1) * compare_screen.WIDTH // (2 * w)
                y = (2 * (wy - top) + 1) * compare_screen.HEIGHT // (2 * h)
                want = bytes(palette[expected[y * compare_screen.WIDTH + x]])
            else:
                want = b"\0\0\0"
            at = (j * rw + i) * 3
            wrong += shot[at:at + 3] != want
    return wrong


class ErrorChecks(Checks):
    def destroyed(self, display):
        for name, (args, settings) in DESTROYED.items():
            bke = Bke(self.bke_binary, display, self.work, *args, BKE_SCALE="1", **settings)
            try:
                bke.wait_window()
                bke.run("xdotool", "windowclose", bke.window)
                self.exits_cleanly(f"the window destroyed by another client ({name})", bke,
                                   bke.wait_exit())
                self.check(f"{name}: the closing screen is on standard output",
                           TITLE.encode() in bke.output)
            finally:
                bke.stop()

    def short_of_memory(self, display, menu):
        with open(f"/proc/{display.process.pid}/status") as f:
            size = next(int(line.split()[1]) for line in f if line.startswith("VmSize:"))
        limit = size * 1024 + SHORT_OF_MEMORY
        subprocess.run(["prlimit", "--pid", str(display.process.pid), f"--as={limit}"], check=True)
        bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="1")
        try:
            bke.wait_window()
            # The menu waits for the player, where the title would end after
            # 5 s, which a loaded machine can take for the huge windows. The
            # pointer goes below and right of the window's corner: a window
            # that reaches past X's 16-bit screen coordinates is left
            # undrawn by Xvfb below and right of its pointer.
            bke.key("space")
            width, height = bke.run("xdotool", "getdisplaygeometry").split()
            bke.run("xdotool", "mousemove", str(int(width) - 1), str(int(height) - 1))
            for scaling in ("sharp", "fill"):
                if scaling == "fill":
                    bke.key("ctrl+s")
                bke.resize(*HUGE)
                self.check(f"bke lives on in a window of {HUGE} ({scaling})",
                           bke.process.poll() is None, str(bke.errors))
                shot = os.path.join(self.work, f"huge-{scaling}.ppm")
                bke.settled_screenshot(shot, reader=X11_SHOT, region=REGION)
                wrong = region_differences(shot, menu, HUGE, REGION, scaling)
                self.check(f"a window of {HUGE} ({scaling}) on a server short of memory shows the "
                           f"menu in its corner", wrong == 0, f"{wrong} pixels differ")
                bke.resize(640, 480)
                self.compare(f"menu-after-huge-{scaling}", bke, menu)
            bke.key("Escape")
            self.exits_cleanly("Esc after the huge window", bke, bke.wait_exit(),
                               ["bke: scaled to fill"])
        finally:
            bke.stop()

    def run(self, display):
        menu = self.expected_screen("menu", 3.0, [(1.0, "Space")])
        self.destroyed(display)
        self.short_of_memory(display, menu)  # last: the display keeps its limit


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    bke_binary, render_binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    run_checks(lambda w: ErrorChecks(bke_binary, render_binary, w), work,
               tools=("Xvfb", "xdotool", "import", "prlimit"), kept="pictures and reports")


if __name__ == "__main__":
    main()
