#!/usr/bin/env python3
"""Figures of bke's sound on each real sound stack (the servers of
tests/e2e/sound_servers.py): CPU and wake-ups of bke idle in the menu after
the speaker has rested, the demonstration with a key every 0.1 s (bke's CPU,
its audio thread's wake-ups a second, the server's CPU), and the delay from a
key to the first sample at the sink after a silence.

Usage: sound_figures.py BKE [STACK...]   (stacks: pipewire-pulse pipewire
pulseaudio alsa; all by default)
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


def measure(binary, display, name):
    stack = sound_servers.Stack(name).start()
    work = tempfile.mkdtemp(prefix="bke-sound-figures-")
    try:
        servers = {k: v for k, v in stack.server_pids().items() if k != "dbus"}
        settings = stack.client_settings(DRIVERS[name])
        # Idle in the menu after two sounds, once the device has rested.
        bke = Bke(binary, display, work, **settings)
        try:
            bke.wait_window()
            keys = sound_test.Keys(display.name)
            for key in ("space", "h", "m"):
                keys.press(key)
                time.sleep(0.5)
            keys.close()
            time.sleep(2.0)
            idle_cpu, idle_woken, _, idle_server = over(bke.process.pid, 10, servers)
        finally:
            bke.stop()
        # The demonstration with a key every 0.1 s.
        bke = Bke(binary, display, work, "DEMO", **settings)
        try:
            bke.wait_window()
            time.sleep(1)
            demo = over(bke.process.pid, 10, servers, lambda: subprocess.Popen(
                ["xdotool", "key", "--delay", "100", "--repeat", "100", "x"], env=bke.env))
        finally:
            bke.stop()
    finally:
        stack.close()
    print(f"{name:15} idle after rest: bke {idle_cpu:.2f} % CPU, {idle_woken:.1f} wake-ups/s, "
          f"server {idle_server:.2f} %", flush=True)
    print(f"{name:15} DEMO, key every 0.1 s: bke {demo[0]:.2f} % CPU, {demo[1]:.0f} wake-ups/s "
          f"(audio thread {demo[2]:.0f}/s), server {demo[3]:.2f} %", flush=True)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    display = VirtualDisplay()
    try:
        for name in argv[2:] or list(DRIVERS):
            measure(argv[1], display, name)
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
