#!/usr/bin/env python3
"""The X server's copy runs against SDL's window surface, side by side.

The copy runs draw the picture at scales that X Render does not (scaling to
fill) and on servers without Render; SDL's window surface
(SDL_FRAMEBUFFER_ACCELERATION=0) could draw both. This plays the match of
window_figures.py in both ways at once, at two window sizes, and prints for
each: input to mark (median and worst, ms), CPU per move of bke and of its
Xvfb (median, ms; the server's includes answering the pixel polls that time
the mark, alike for both), and the peak memory (VmHWM, MB) of each (the
surface's shared memory counts in both).

Usage: pixel_paths.py BKE fill|norender
  fill      Xvfb with Render, bke scaling to fill: 1400x1000 and 3840x2160
  norender  Xvfb -extension RENDER, sharp scaling: 1280x960 and 3840x2160
"""
import os
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_figures as wf  # noqa: E402

SURFACE = {"SDL_FRAMEBUFFER_ACCELERATION": "0"}
VARIANTS = {
    "fill": {"copy_1400x1000": ({}, (1400, 1000)), "surface_1400x1000": (SURFACE, (1400, 1000)),
             "copy_3840x2160": ({}, wf.SCREEN), "surface_3840x2160": (SURFACE, wf.SCREEN)},
    "norender": {"copy_1280x960": ({"BKE_SCALE": "2"}, None),
                 "surface_1280x960": (dict(SURFACE, BKE_SCALE="2"), None),
                 "copy_3840x2160": ({}, wf.SCREEN), "surface_3840x2160": (SURFACE, wf.SCREEN)},
}


def fill_fit(width, height):
    """Where the picture lies when scaled to fill."""
    if width * 3 >= height * 4:
        w, h = height * 4 // 3, height
    else:
        w, h = width, width * 3 // 4
    return (width - w) // 2, (height - h) // 2, w, h


def prepare(mode):
    """Sets window_figures up for `mode`: the sizes, the fit, the servers."""
    wf.SIZES = VARIANTS[mode]
    if mode == "fill":
        wf.fit_picture = fill_fit
        # Each bke's own settings directory says "scaling = fill".
        bke_init = wf.Bke.__init__

        def init(self, binary, display, size, *args):
            config = wf.tempfile.TemporaryDirectory(prefix="bke-bench-config-")
            os.makedirs(os.path.join(config.name, "bke"))
            with open(os.path.join(config.name, "bke", "settings"), "w") as f:
                f.write("scaling = fill\n")
            make = wf.tempfile.TemporaryDirectory
            wf.tempfile.TemporaryDirectory = lambda **_: config
            try:
                bke_init(self, binary, display, size, *args)
            finally:
                wf.tempfile.TemporaryDirectory = make
        wf.Bke.__init__ = init
    else:
        popen = subprocess.Popen

        def without_render(args, **kw):
            if args and args[0] == "Xvfb":
                args = [*args, "-extension", "RENDER"]
            return popen(args, **kw)
        wf.subprocess.Popen = without_render


def measure(binary, sizes):
    seats = wf.open_seats(binary, sizes)
    delays, cpus, server = ({s.size: [] for s in seats} for _ in range(3))
    try:
        for seat in seats:
            seat.server = wf.CpuMeter(seat.display.process.pid)
            g = seat.geometry
            seat.x.move(g[0] + g[2] // 2, g[1] + g[3] // 2)
            seat.x.focus(seat.window)
        for keysym in (0x20, ord("s"), ord("s")):  # title, SPELEN, SPELER vs SPELER
            time.sleep(1.0)
            for seat in seats:
                seat.x.key(keysym)
        time.sleep(7.5)  # the coin toss
        for i, cell in enumerate(wf.MOVE_CELLS):
            if i > 0 and i % len(wf.MOVES) == 0:
                time.sleep(wf.NEXT_GAME_WAIT)
            for seat in seats[i % len(seats):] + seats[:i % len(seats)]:
                before, server_before = seat.cpu_ns(), seat.server.ns()
                delays[seat.size].append(seat.move(i, cell) * 1000)
                time.sleep(0.5)
                cpus[seat.size].append((seat.cpu_ns() - before) / 1e6)
                server[seat.size].append((seat.server.ns() - server_before) / 1e6)
                time.sleep(0.2)
        rss = {s.size: wf.peak_rss_mb(s.pid()) for s in seats}
        server_rss = {s.size: wf.peak_rss_mb(s.display.process.pid) for s in seats}
    finally:
        for seat in seats:
            seat.close()
    for size in sizes:
        print(f"{size:18} mark {statistics.median(delays[size]):5.1f} ms "
              f"(worst {max(delays[size]):5.1f})  CPU/move bke {statistics.median(cpus[size]):5.2f}"
              f" ms, Xvfb {statistics.median(server[size]):5.2f} ms  peak memory bke "
              f"{rss[size]:5.1f} MB, Xvfb {server_rss[size]:5.1f} MB", flush=True)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in VARIANTS:
        sys.exit(__doc__)
    prepare(sys.argv[2])
    try:
        measure(os.path.abspath(sys.argv[1]), list(VARIANTS[sys.argv[2]]))
    except wf.Unmeasured as why:
        sys.exit(f"pixel_paths: {why}")


if __name__ == "__main__":
    main()
