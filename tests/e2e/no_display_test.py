#!/usr/bin/env python3
"""When bke cannot show a window it says why in one line on standard error,
in SDL's words, and ends with status 1 instead of running in an invisible
window: no display at all, a display with no X server behind it, and a
video driver SDL does not have are each told as what they are.

Usage: no_display_test.py BKE
The case without any display is skipped where a KMS graphics device could be
one; exit status 77 only when every case is skipped.
"""
import glob
import os
import subprocess
import sys


def free_display():
    """A display number no X server listens on."""
    taken = set(os.listdir("/tmp/.X11-unix")) if os.path.isdir("/tmp/.X11-unix") else set()
    return next(f":{n}" for n in range(4200, 4300) if f"X{n}" not in taken)


def run(bke, **settings):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER")}
    # SDL's D-Bus connection keeps a buffer to the end (see lsan.supp).
    supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    env["LSAN_OPTIONS"] = f"suppressions={supp}:print_suppressions=0"
    env.update(settings)
    result = subprocess.run([bke], env=env, capture_output=True, timeout=30,
                            stdin=subprocess.DEVNULL)
    return result.returncode, result.stderr.decode(errors="replace").splitlines()


def main():
    bke = sys.argv[1]
    dead = free_display()
    cases = [
        ("a display with no server", {"DISPLAY": dead},
         [f"cannot open the display {dead}", "SDL said: x11: "]),
        ("a driver SDL does not have", {"SDL_VIDEODRIVER": "bogus"},
         ['cannot start SDL\'s video driver "bogus"', "bogus not available"]),
    ]
    if glob.glob("/dev/dri/card*"):
        print("skipped: no display at all, as this machine has a graphics device SDL could use")
    else:
        cases.insert(0, ("no display", {}, ["no display found (DISPLAY is not set"]))
    failed = 0
    for name, settings, words in cases:
        status, lines = run(bke, **settings)
        ok = status == 1 and len(lines) == 1 and all(w in lines[0] for w in words)
        print(f"{'ok' if ok else 'FAILED'}: {name}: status {status}, standard error {lines}")
        failed += not ok
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
