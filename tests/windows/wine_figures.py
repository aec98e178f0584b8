#!/usr/bin/env python3
"""Figures of bke.exe under Wine on an Xvfb (no verdicts): the time from
`wine bke.exe` to its first presented frame (the median and the worst of 5
starts in a prefix already made and started once), and the CPU idle in the
menu over 10 s after a sound, from the moment the audio device rests: of
bke.exe, and of the wineserver that serves it. Given the Linux bke too, the
same figures of it beside them, on the same display.

Usage: wine_figures.py BKE_EXE [BKE]
"""
import os
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from virtual_display import TITLE, VirtualDisplay, wait_for  # noqa: E402

from wine_check import SCREEN  # noqa: E402
from wine_session import WineSession, reap_helpers  # noqa: E402

STARTS = 5
IDLE_SECONDS = 10
SETTINGS = dict(BKE_SCALE="1", BKE_VOLUME="100", BKE_TRACE_FIRST_FRAME="1")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def named(name):
    """The pids of the children of this process whose command is `name`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{pid}/comm") as f:
                comm = f.read().strip()
        except OSError:
            continue
        if int(fields[1]) == os.getpid() and comm == name:
            found.append(int(pid))
    return found


class Run:
    """One start of a program; `clock` is the one its first frame is on."""

    def __init__(self, command, env, cwd, clock):
        self.env = env
        self.errors = os.path.join(cwd, "figures-errors.txt")
        with open(self.errors, "wb") as errors:
            self.started = time.clock_gettime(clock)
            self.process = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=errors)

    def first_frame(self):
        with open(self.errors) as f:
            for line in f:
                if line.startswith("bke: first frame at "):
                    return float(line.split()[-1]) - self.started
        return None

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              timeout=30).stdout.decode()

    def window(self):
        return wait_for(lambda: self.xdotool("search", "--name", f"^{TITLE}$").split(), 60)[0]

    def close(self):
        subprocess.run([sys.executable, os.path.join(HERE, "..", "e2e", "x11_close.py"),
                        self.window()], env=self.env, timeout=30)
        self.process.wait(timeout=30)


def figures(start, server_pid=None):
    """Start to first frame over STARTS starts, then the idle CPU."""
    firsts = []
    for n in range(STARTS):
        run = start()
        first = wait_for(run.first_frame, 60)
        if first is None:
            sys.exit("no first frame reported")
        firsts.append(first)
        if n < STARTS - 1:
            run.close()
    window = run.window()
    run.xdotool("windowfocus", window)
    for key in ("space", "h", "m"):  # the menu, and a sound there and back
        time.sleep(1)
        run.xdotool("key", key)
    time.sleep(2.5)  # the audio device rests 1.5 s after the last sound
    pids = [run.process.pid] + ([server_pid()] if server_pid else [])
    before, began = [cpu_seconds(p) for p in pids], time.monotonic()
    time.sleep(IDLE_SECONDS)
    elapsed = time.monotonic() - began
    cpu = [(cpu_seconds(p) - b) / elapsed * 100 for p, b in zip(pids, before)]
    run.close()
    return statistics.median(firsts) * 1000, max(firsts) * 1000, cpu


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    exe = os.path.abspath(sys.argv[1])
    with VirtualDisplay(SCREEN) as display, WineSession(display) as wine:
        print(f"the prefix made in {wine.start():.1f} s")
        env = dict(wine.env, **SETTINGS)

        def start_exe():
            # Wine's clock for Windows programs is CLOCK_MONOTONIC_RAW.
            return Run(["wine", exe], env, wine.user_folder(), time.CLOCK_MONOTONIC_RAW)

        start_exe().close()  # the first start in a prefix starts its desktop too
        median, worst, (cpu, server) = figures(start_exe, lambda: named("wineserver64")[0])
        print(f"bke.exe under Wine: start to first frame {median:.0f} ms (median of {STARTS}), "
              f"worst {worst:.0f} ms; idle in the menu {cpu:.2f} % CPU, its wineserver "
              f"{server:.2f} %")
        if len(sys.argv) == 3:
            linux_env = wine.folders.env(display, **SETTINGS, SDL_AUDIODRIVER="disk",
                                         SDL_DISKAUDIOFILE="/dev/null")
            bke = os.path.abspath(sys.argv[2])
            median, worst, (cpu,) = figures(
                lambda: Run([bke], linux_env, wine.folders.cwd, time.CLOCK_MONOTONIC))
            print(f"bke on Linux: start to first frame {median:.0f} ms (median of {STARTS}), "
                  f"worst {worst:.0f} ms; idle in the menu {cpu:.2f} % CPU")
    reap_helpers()


if __name__ == "__main__":
    main()
