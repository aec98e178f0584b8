"""A Wine of the run's own for running bke.exe: a prefix, a home, a
settings folder and a runtime folder in a temporary folder (the folders of
virtual_display.RunFolders, the prefix beside them), its sound sent by
ALSA's file plugin into a file (alsa_capture), its windows on an Xvfb.

Wine's helper processes (wineserver, the services) inherit the output of the
first wine command and outlive it, so a caller reading a program's output
through a pipe would wait for them: the server is started persistent first
(wineserver -p), and the prefix is made by a first run whose output goes to
/dev/null. close() ends this prefix's server and everything it runs
(wineserver -k, which reaches only the processes of this prefix).

Wine's helpers leave the command that started them: the process that makes
a session takes them in as their reaper (PR_SET_CHILD_SUBREAPER), so that
once ended they are collected (reap_helpers) and not left as zombies of a
system's first process that collects none.
"""
import ctypes
import glob
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from virtual_display import RunFolders  # noqa: E402

import alsa_capture  # noqa: E402

# Keeps Wine from offering to install Mono and Gecko, and quiet.
WINE_SETTINGS = dict(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
# What would lead Wine's programs to another sound server or prefix.
PR_SET_CHILD_SUBREAPER = 36
OTHERS_OWN = ("WINEPREFIX", "WINEARCH", "WINESERVER", "WINELOADER", "WINEDLLPATH",
              "PULSE_SERVER", "PULSE_SINK", "ALSA_CONFIG_PATH", "DBUS_SESSION_BUS_ADDRESS")


class WineSession:
    def __init__(self, display):
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.folders = RunFolders()
        root = self.folders.root
        self.prefix = os.path.join(root, "prefix")
        runtime = os.path.join(root, "run")
        os.makedirs(self.prefix)
        os.makedirs(runtime, mode=0o700)
        self.capture = alsa_capture.AlsaCapture(self.folders.home, os.path.join(root, "sound.raw"))
        # SDL's X11 driver, which RunFolders names for the Linux build, is
        # not in the Windows one: its own driver draws through Wine.
        env = self.folders.env(display, SDL_VIDEODRIVER=None, XDG_RUNTIME_DIR=runtime,
                               WINEPREFIX=self.prefix, **WINE_SETTINGS)
        self.env = {k: v for k, v in env.items() if k not in OTHERS_OWN or k == "WINEPREFIX"}
        self.server_started = False

    def start(self):
        """Starts the server and makes the prefix; gives the seconds it took."""
        began = time.monotonic()
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, timeout=60)
        self.server_started = True
        subprocess.run(["wine", "wineboot", "--init"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=300)
        # Wine picks its sound driver itself (PulseAudio first): ALSA, whose
        # default device the home's ~/.asoundrc makes the capture file.
        self.wine("reg", "add", r"HKCU\Software\Wine\Drivers", "/v", "Audio", "/d", "alsa", "/f")
        return time.monotonic() - began

    def wine(self, *args, timeout=120):
        """Runs a program of the prefix to its end; gives its output."""
        result = subprocess.run(["wine", *args], env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError(f"wine {' '.join(args)}: status {result.returncode}: "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def user_folder(self):
        """The user's profile folder inside the prefix (C:\\users\\NAME)."""
        found = [p for p in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                 if os.path.basename(p) != "Public"]
        if len(found) != 1:
            raise RuntimeError(f"not one user folder in the prefix: {found}")
        return found[0]

    def close(self):
        if self.server_started:
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)
        shutil.rmtree(self.folders.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def reap_helpers(timeout=10.0):
    """Collects the helpers of ended sessions, once every other child of
    this process has been waited for."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.05)
