#!/usr/bin/env python3
"""The end-to-end tests and the benchmarks run bke apart from the player's
files: here the player's home holds settings that would change every
verdict (mute, full screen, scale 1, scaling to fill), a pictures folder,
and variables that say the same; bke, started through the tests' own
helper, must open the default window, start with the sound on, save its
picture in the run's own pictures folder, remember its settings in its
own folder, and leave the player's home as it was.

Usage: player_files_test.py BKE WORK_DIR
Exit status 0 when every check passes, 77 when Xvfb or xdotool is missing,
1 otherwise.
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from virtual_display import wait_for  # noqa: E402
from window_test import TITLE, Bke, Checks, run_checks  # noqa: E402

PLAYERS_SETTINGS = "mute = 1\nfullscreen = 1\nscale = 1\nscaling = fill\n"


def make_players_home(home):
    """A home as a player's may be; returns what is in it."""
    os.makedirs(os.path.join(home, ".config", "bke"), exist_ok=True)
    os.makedirs(os.path.join(home, "Pictures"), exist_ok=True)
    with open(os.path.join(home, ".config", "bke", "settings"), "w") as f:
        f.write(PLAYERS_SETTINGS)
    with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
        f.write('XDG_PICTURES_DIR="$HOME/Pictures"\n')
    return contents(home)


def contents(folder):
    """Every file under `folder` with its size and time of change."""
    found = {}
    for where, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(where, name)
            found[os.path.relpath(path, folder)] = (os.path.getsize(path),
                                                     os.stat(path).st_mtime_ns)
    return found


class PlayerFilesChecks(Checks):
    def __init__(self, bke_binary, work):
        super().__init__(bke_binary, None, work)
        # The player's environment, as the test's own process has it.
        self.players_home = os.path.join(work, "player")
        self.before = make_players_home(self.players_home)
        os.environ.update(HOME=self.players_home,
                          XDG_CONFIG_HOME=os.path.join(self.players_home, ".config"),
                          BKE_SCALE="1", BKE_FULLSCREEN="1", SDL_AUDIODRIVER="disk")

    def run(self, display):
        # Started in its home, as from a desktop's launcher: F12 saves into
        # the pictures folder.
        home = os.path.join(self.work, "home")
        picture = os.path.join(home, "Pictures", "bke-0001.png")
        bke = Bke(self.bke_binary, display, self.work, cwd=home)
        try:
            bke.wait_window()
            self.check("the window is the default one: scale 2 on a 1600x1200 desktop",
                       bke.size() == (1280, 960), str(bke.size()))
            bke.key("F12")
            bke.key("ctrl+m")
            self.check("the run started with the sound on: Ctrl+M turns it off",
                       wait_for(lambda: bke.title() == f"{TITLE} - sound off"), bke.title())
            bke.key("space")
            bke.key("Escape")
            self.exits_cleanly("Esc", bke, bke.wait_exit(),
                               [f"bke: saved {picture}", "bke: sound off"])
        finally:
            bke.stop()
        self.check("the picture is in the run's own pictures folder", os.path.exists(picture))
        self.check("the sound off is remembered in the run's own settings",
                   "mute = 1\n" in read(os.path.join(self.work, "config", "bke", "settings")))
        after = contents(self.players_home)
        self.check("the player's home is as it was", after == self.before,
                   f"before {self.before}, after {after}")


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    bke_binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    run_checks(lambda w: PlayerFilesChecks(bke_binary, w), work, tools=("Xvfb", "xdotool"))


if __name__ == "__main__":
    main()
