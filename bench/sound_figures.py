#!/usr/bin/env python3
"""Figures of bke's sound on each real sound stack (the servers of
tests/e2e/sound_servers.py): CPU and wake-ups of bke idle in the menu after
the speaker has rested, the demonstration with a key every 0.1 s (bke's CPU,
its audio thread's wake-ups a second, the server's CPU), and the delay from a
key to the first sample at the sink after a silence.

Usage: sound_figures.py [--rows] BKE [STACK...]   (stacks: pipewire-pulse
pipewire pulseaudio alsa; all by default)
With --rows it prints "name value" lines for bench/run instead of sentences.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "tests", "e2e")
sys.path.insert(0, E2E)
import sound_servers  # noqa: E402
import sound_tones  # noqa: E402
import sound_test  # noqa: E402
from window_test import Bke, VirtualDisplay  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")
DRIVERS = {"pipewire-pulse": "pulseaudio", "pipewire": "pipewire", "pulseaudio": "pulseaudio",
           "alsa": "alsa"}


def cpu_seconds(pid, task=None):
    path = f"/proc/{pid}/task/{task}/stat" if task else f"/proc/{pid}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def switches(pid):
    """Wake-ups of each thread: voluntary and involuntary context switches."""
    total = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
        except FileNotFoundError:
            continue
        total[(task, name)] = (int(status["voluntary_ctxt_switches"]) +
                               int(status["nonvoluntary_ctxt_switches"]))
    return total


def over(pid, seconds, servers, action=None):
    """bke's CPU (% of a core), its wake-ups a second (all threads, and the
    audio threads), and the servers' CPU, over `seconds`."""
    cpu0, sw0 = cpu_seconds(pid), switches(pid)
    srv0 = {k: cpu_seconds(p) for k, p in servers.items()}
    start = time.monotonic()
    if action:
        action()
    time.sleep(max(0.0, seconds - (time.monotonic() - start)))
    elapsed = time.monotonic() - start
    cpu1, sw1 = cpu_seconds(pid), switches(pid)
    srv1 = {k: cpu_seconds(p) for k, p in servers.items() if k in srv0}
    woken = sum(v - sw0.get(k, 0) for k, v in sw1.items()) / elapsed
    audio = sum(v - sw0.get(k, 0) for k, v in sw1.items() if "Audio" in k[1] or
                "audio" in k[1]) / elapsed
    server = sum(srv1[k] - srv0[k] for k in srv1) / elapsed * 100
    return (cpu1 - cpu0) / elapsed * 100, woken, audio, server


FIRSTS = 5  # first tones after a silence, per stack


def measure(binary, display, name):
    """The figures of stack `name`, by bench/run's row names."""
    work = tempfile.mkdtemp(prefix="bke-sound-figures-")
    # The first tone after a silence, then idle in the menu once the device
    # has rested, in one session whose null sink is recorded.
    session = sound_test.Session(binary, display, work, name)
    try:
        session.start_game()
        for _ in range(FIRSTS):
            time.sleep(sound_test.SILENCE)
            session.sound("first")
        time.sleep(sound_test.SILENCE)
        servers = {k: v for k, v in session.stack.server_pids().items() if k != "dbus"}
        idle_cpu, idle_woken, _, idle_server = over(session.bke.process.pid, 10, servers)
        heard, _ = session.effects()
    finally:
        session.close()
    onsets = [onset * 1000 for _, effect, onset in heard if effect]
    stack = sound_servers.Stack(name).start()
    try:
        servers = {k: v for k, v in stack.server_pids().items() if k != "dbus"}
        # The demonstration with a key every 0.1 s.
        bke = Bke(binary, display, work, "DEMO", **stack.client_settings(DRIVERS[name]))
        try:
            bke.wait_window()
            time.sleep(1)
            demo = over(bke.process.pid, 10, servers, lambda: subprocess.Popen(
                ["xdotool", "key", "--delay", "100", "--repeat", "100", "x"], env=bke.env))
        finally:
            bke.stop()
    finally:
        stack.close()
    return {"idle_cpu": idle_cpu, "idle_wakeups": idle_woken, "idle_server": idle_server,
            "first_tone": statistics.median(onsets) if onsets else float("nan"),
            "first_tone_worst": max(onsets, default=float("nan")),
            "first_heard": len(onsets),
            "demo_cpu": demo[0], "demo_wakeups": demo[1], "demo_audio_wakeups": demo[2],
            "demo_server": demo[3]}


def tell(name, got):
    print(f"{name:15} first tone after a silence: median {got['first_tone']:.1f} ms, worst "
          f"{got['first_tone_worst']:.1f} ms ({got['first_heard']} of {FIRSTS} heard)")
    print(f"{name:15} idle after rest: bke {got['idle_cpu']:.2f} % CPU, "
          f"{got['idle_wakeups']:.1f} wake-ups/s, server {got['idle_server']:.2f} %", flush=True)
    print(f"{name:15} DEMO, key every 0.1 s: bke {got['demo_cpu']:.2f} % CPU, "
          f"{got['demo_wakeups']:.0f} wake-ups/s (audio thread "
          f"{got['demo_audio_wakeups']:.0f}/s), server {got['demo_server']:.2f} %", flush=True)


def main(argv):
    rows = len(argv) > 1 and argv[1] == "--rows"
    if rows:
        argv = argv[:1] + argv[2:]
    if len(argv) < 2:
        print(__doc__)
        return 2
    display = VirtualDisplay()
    try:
        for name in argv[2:] or list(DRIVERS):
            try:
                got = measure(argv[1], display, name)
            except sound_servers.Missing as missing:
                print(f"{name}: not measured: {missing}", file=sys.stderr)
                continue
            if rows:
                for key, value in got.items():
                    print(f"{key}_{name} {value}", flush=True)
            else:
                tell(name, got)
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
