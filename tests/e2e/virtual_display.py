"""What every test and benchmark that runs bke needs around it: an Xvfb on a
display number of its own, and a home, a settings folder, a pictures folder
and a current folder of the run's own, so that nothing the player saved
(a remembered mute, full screen or scale) changes a figure or a verdict, and
no run writes into the player's folders.

Used by the end-to-end tests (tests/e2e), bench/run and
bench/window/window_figures.py.
"""
import os
import shutil
import subprocess
import tempfile
import time

SCREEN = (1600, 1200)  # room for a window at scale 2
TITLE = "Boter, Kaas en Eieren"
# What the player's environment may say that is the player's alone: the
# game's own settings, SDL's choices, and the folders of the desktop.
PLAYERS_OWN = ("BKE_", "SDL_", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
               "XDG_STATE_HOME", "XDG_PICTURES_DIR")


def wait_for(condition, timeout=10.0, every=0.02):
    """What `condition()` gives once it is true, asked every `every` seconds;
    after `timeout` seconds, what it gives then."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        got = condition()
        if got:
            return got
        time.sleep(every)
    return condition()


class NoDisplay(Exception):
    """Xvfb is not installed, or did not start."""


class VirtualDisplay:
    """An Xvfb server of `size` and `depth` on a display number it picks
    itself (-displayfd), so that many run at once on one machine."""

    def __init__(self, size=SCREEN, depth=24):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size[0]}x{size[1]}x{depth}",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except FileNotFoundError:
            os.close(read_end)
            os.close(write_end)
            raise NoDisplay("Xvfb is not installed (Debian package xvfb)")
        os.close(write_end)
        # Xvfb writes the number once it accepts connections; an Xvfb that
        # fails closes the pipe with nothing written.
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().decode().strip()
        if not number:
            self.close()
            raise NoDisplay("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class RunFolders:
    """The folders of bke's own for runs under `root` (a fresh temporary
    folder when None, removed by close()):

        root/           the current folder (cwd), where F12 saves
        root/config/    XDG_CONFIG_HOME: bke/settings, user-dirs.dirs
        root/home/      HOME
        root/home/Pictures/   the pictures folder, as user-dirs.dirs names it

    Runs that share the folders share what they remember, as a player's
    runs do."""

    def __init__(self, root=None):
        self.temporary = root is None
        self.root = tempfile.mkdtemp(prefix="bke-run-") if root is None else root
        self.cwd = self.root
        self.config = os.path.join(self.root, "config")
        self.home = os.path.join(self.root, "home")
        self.pictures = os.path.join(self.home, "Pictures")
        for folder in (self.config, self.pictures):
            os.makedirs(folder, exist_ok=True)
        user_dirs = os.path.join(self.config, "user-dirs.dirs")
        if not os.path.exists(user_dirs):
            with open(user_dirs, "w") as f:
                f.write('XDG_PICTURES_DIR="$HOME/Pictures"\n')

    def env(self, display=None, **settings):
        """The environment for bke (and the X tools beside it): the
        caller's, without what is the player's own (PLAYERS_OWN), with these
        folders, and DISPLAY and SDL's X11 driver when `display` is given;
        then `settings`, where a value None removes the variable."""
        env = {k: v for k, v in os.environ.items() if not k.startswith(PLAYERS_OWN)}
        env.update(HOME=self.home, XDG_CONFIG_HOME=self.config)
        if display is not None:
            env.update(DISPLAY=display.name, SDL_VIDEODRIVER="x11")
        for name, value in settings.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def close(self):
        if self.temporary:
            shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def read_to_end(fd):
    """Everything a pseudo-terminal's leader `fd` still holds, read until
    the follower side is gone (EIO) or nothing is left."""
    output = b""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return output
        if not chunk:
            return output
        output += chunk
