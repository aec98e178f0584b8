#!/usr/bin/env python3
"""Absolute guards on what the real bke costs a machine under Xvfb.

- A few seconds of `bke DEMO` in its window take at most 2 % of a core
  (left out under the sanitizers, which make every instruction dearer).
- Once the speaker rests after a sound (its audio thread ends), bke wakes
  no more at all while it waits in the menu: no thread of it is switched in
  over a quiet stretch.

The audio device is SDL's disk driver writing to /dev/null, which wakes for
every buffer as a sound card's driver does. CPU comes from
/proc/PID/stat, wake-ups from the context switches of every thread in
/proc/PID/task/*/status.

Usage: quiet_test.py BKE WORK_DIR [--no-cpu-cap]
Exit status 0 when both hold, 77 when Xvfb or xdotool is missing, 1 otherwise.
"""
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from virtual_display import NoDisplay, VirtualDisplay, wait_for  # noqa: E402
from window_test import Bke, Failure  # noqa: E402

DEMO_SECONDS = 4
DEMO_CPU_CAP = 2.0  # % of a core
QUIET_SECONDS = 3
AUDIO = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": os.devnull, "BKE_SCALE": "1"}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def threads(pid):
    """Each thread of the process: its name and its context switches so far."""
    found = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
        except FileNotFoundError:
            continue  # ended meanwhile
        found[task] = (status["Name"].strip(),
                       int(status["voluntary_ctxt_switches"]) +
                       int(status["nonvoluntary_ctxt_switches"]))
    return found


def wait_until(condition, timeout, what):
    if not wait_for(condition, timeout, every=0.05):
        raise Failure(what)


def audio_open(pid):
    return any(name.startswith("SDLAudio") for name, _ in threads(pid).values())


def demo_cpu(binary, display, work):
    bke = Bke(binary, display, work, "DEMO", **AUDIO)
    try:
        bke.wait_window()
        # The demonstration has begun to play (its first sounds) before the count.
        wait_until(lambda: audio_open(bke.process.pid), 20, "the demonstration never sounded")
        pid = bke.process.pid
        cpu, start = cpu_seconds(pid), time.monotonic()
        time.sleep(DEMO_SECONDS)
        return (cpu_seconds(pid) - cpu) / (time.monotonic() - start) * 100
    finally:
        bke.stop()


def wakeups_at_rest(binary, display, work):
    bke = Bke(binary, display, work, **AUDIO)
    try:
        bke.wait_window()
        pid = bke.process.pid
        for key in ("space", "h", "m"):  # the title ended, the help and back: two sounds
            bke.key(key)
        wait_until(lambda: audio_open(pid), 10, "the menu's sounds never opened the audio device")
        wait_until(lambda: not audio_open(pid), 15,
                   "the audio device stayed open long after the last sound")
        before = threads(pid)
        time.sleep(QUIET_SECONDS)
        after = threads(pid)
        return {f"{name} ({task})": switches - before.get(task, (name, 0))[1]
                for task, (name, switches) in after.items()
                if switches != before.get(task, (name, 0))[1]}
    finally:
        bke.stop()


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--no-cpu-cap"):
        sys.exit(__doc__)
    binary, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    cpu_cap = len(sys.argv) == 3
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed")
            sys.exit(77)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []
    try:
        display = VirtualDisplay()
    except NoDisplay as why:
        print(f"skipped: {why}")
        sys.exit(77)
    try:
        if cpu_cap:
            cpu = demo_cpu(binary, display, work)
            print(f"bke DEMO over {DEMO_SECONDS} s: {cpu:.2f} % of a core (cap {DEMO_CPU_CAP} %)")
            if cpu > DEMO_CPU_CAP:
                failures.append(f"bke DEMO took {cpu:.2f} % of a core, over {DEMO_CPU_CAP} %")
        woken = wakeups_at_rest(binary, display, work)
        print(f"wake-ups over {QUIET_SECONDS} s in the menu once the speaker rests: "
              f"{sum(woken.values())} {woken or ''}")
        if woken:
            failures.append(f"bke woke while it had nothing to do: {woken}")
    except Failure as failure:
        failures.append(str(failure))
    finally:
        display.close()
    for failure in failures:
        print("FAILED:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
