#!/usr/bin/env python3
"""Without a display bke says so in one line on standard error and ends with
status 1, instead of running in an invisible window.

Usage: no_display_test.py BKE
Exit status 77 (skipped) where a KMS graphics device could be a display.
"""
import glob
import os
import subprocess
import sys


def main():
    if glob.glob("/dev/dri/card*"):
        print("skipped: this machine has a graphics device that SDL could show a window on")
        sys.exit(77)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER")}
    result = subprocess.run([sys.argv[1]], env=env, capture_output=True, timeout=30,
                            stdin=subprocess.DEVNULL)
    lines = result.stderr.decode(errors="replace").splitlines()
    print(f"status {result.returncode}, standard error: {lines}")
    ok = result.returncode == 1 and len(lines) == 1 and "no display" in lines[0]
    print("ok" if ok else "FAILED: expected status 1 and one line about the missing display")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
