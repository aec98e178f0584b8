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

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from virtual_display import RunFolders  # noqa: E402


def free_display():
    """A display number no X server listens on."""
    taken = set(os.listdir("/tmp/.X11-unix")) if os.path.isdir("/tmp/.X11-unix") else set()
    return next(f":{n}" for n in range(4200, 4300) if f"X{n}" not in taken)


def run(bke, folders, **settings):
    # SDL's D-Bus connection keeps a buffer to the end (see lsan.supp).
    supp = os.path.join(HERE, "lsan.supp")
    env = folders.env(**{"DISPLAY": None, "WAYLAND_DISPLAY": None, "WAYLAND_SOCKET": None,
                         "LSAN_OPTIONS": f"suppressions={supp}:print_suppressions=0", **settings})
    result = subprocess.run([bke], env=env, cwd=folders.cwd, capture_output=True, timeout=30,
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
    with RunFolders() as folders:  # the player's settings would add their warnings
        for name, settings, words in cases:
            status, lines = run(bke, folders, **settings)
            ok = status == 1 and len(lines) == 1 and all(w in lines[0] for w in words)
            print(f"{'ok' if ok else 'FAILED'}: {name}: status {status}, standard error {lines}")
            failed += not ok
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
