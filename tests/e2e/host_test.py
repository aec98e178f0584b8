#!/usr/bin/env python3
"""End-to-end checks of what the desktop host adds around the game, on the
real bke under Xvfb: options before the game's command line, the window's
icon, feedback in the title, the remembered settings, pictures kept out of
the home directory, a scale too large for the desktop, and no window before
the graphics screen (a font error is reported with no window open).

Usage: host_test.py BKE WORK_DIR
Exit status 0 when every check passes, 77 when Xvfb, xdotool or ImageMagick's
import is missing (CTest reports the test skipped), 1 otherwise.
"""
import os
import pty
import shutil
import struct
import subprocess
import sys
import threading
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from virtual_display import wait_for  # noqa: E402
from window_test import TITLE, Bke, Checks, RunFolders, run_checks  # noqa: E402

ICON = os.path.join(HERE, "..", "..", "packaging", "icons", "64.png")


def launcher_icon():
    """The pixels of packaging/icons/64.png as 0xAARRGGBB hex words; the file
    is 8-bit RGBA without filters, as tools/make-icons writes it."""
    with open(ICON, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw, words = zlib.decompress(idat), []
    for row in range(64):
        line = raw[row * 257:(row + 1) * 257]
        assert line[0] == 0, "a filtered row"
        for x in range(64):
            r, g, b, a = line[1 + 4 * x:5 + 4 * x]
            words.append(f"{a:02x}{r:02x}{g:02x}{b:02x}")
    return words


def read_chunks(pipe, into):
    """Appends what `pipe` gives to `into` as it comes, lines or not."""
    for chunk in iter(lambda: os.read(pipe.fileno(), 4096), b""):
        into.append(chunk.decode(errors="replace"))


class HostChecks(Checks):
    def __init__(self, bke_binary, work):
        super().__init__(bke_binary, None, work)

    def demonstration(self, display):
        """bke --scale 2 DEMO: a 1280x960 window, the computer playing, the icon set."""
        bke = Bke(self.bke_binary, display, self.work, "--scale", "2", "DEMO")
        try:
            bke.wait_window()
            self.check("--scale 2 DEMO opens a 1280x960 window", bke.size() == (1280, 960),
                       str(bke.size()))
            first = bke.screenshot(os.path.join(self.work, "demo-1.ppm"))
            changed = wait_for(
                lambda: bke.screenshot(os.path.join(self.work, "demo-2.ppm")) != first, 8)
            self.check("the demonstration plays with no key typed", changed)
            icon = bke.run(sys.executable, os.path.join(HERE, "x11_icon.py"), bke.window).split()
            self.check("the window's icon is the launcher's 64-pixel icon",
                       icon[:1] == ["64x64"] and icon[1:] == launcher_icon(), " ".join(icon[:3]))
            bke.process.terminate()
            self.exits_cleanly("SIGTERM in the demonstration", bke, bke.wait_exit())
        finally:
            bke.stop()

    def title_and_settings(self, display):
        """F12 and Ctrl+M say what they did in the title for a few seconds, and
        Ctrl+M is remembered in the settings file."""
        config = os.path.join(self.work, "config", "bke", "settings")
        bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="1")
        try:
            bke.wait_window()
            bke.key("space")
            bke.key("F12")
            saved = f"{TITLE} - saved bke-0001.png"
            self.check("after F12 the title names the picture",
                       wait_for(lambda: bke.title() == saved), bke.title())
            self.check("the picture is in the current directory",
                       os.path.exists(os.path.join(self.work, "bke-0001.png")))
            self.check("a few seconds later the title is the game's name again",
                       wait_for(lambda: bke.title() == TITLE, 5), bke.title())
            bke.key("ctrl+m")
            self.check("after Ctrl+M the title says the sound is off",
                       wait_for(lambda: bke.title() == f"{TITLE} - sound off"), bke.title())
            self.check("Ctrl+M is remembered in the settings file",
                       wait_for(lambda: os.path.exists(config) and
                                "mute = 1\n" in open(config).read()))
            bke.key("Escape")
            self.exits_cleanly("Esc after F12 and Ctrl+M", bke, bke.wait_exit(),
                               ["bke: saved bke-0001.png", "bke: sound off"])
        finally:
            bke.stop()
        # The next run starts muted; an option wins over the file for a run.
        bke = Bke(self.bke_binary, display, self.work, "--scale", "1", BKE_SCALE="2")
        try:
            bke.wait_window()
            self.check("--scale 1 wins over BKE_SCALE=2", bke.size() == (640, 480), str(bke.size()))
            bke.key("ctrl+m")
            self.check("the next run started muted: Ctrl+M turns the sound on",
                       wait_for(lambda: bke.title() == f"{TITLE} - sound on"), bke.title())
            bke.key("space")
            bke.key("Escape")
            self.exits_cleanly("Esc", bke, bke.wait_exit(), ["bke: sound on"])
        finally:
            bke.stop()

    def pictures_out_of_home(self, display):
        """Started in the home directory, F12 saves into the pictures directory."""
        home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(home, ".config"))
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_PICTURES_DIR="$HOME/Plaatjes"\n')
        bke = Bke(self.bke_binary, display, self.work, cwd=home, HOME=home, BKE_SCALE="1",
                  XDG_CONFIG_HOME="")
        try:
            bke.wait_window()
            bke.key("F12")
            where = os.path.join(home, "Plaatjes", "bke-0001.png")
            self.check("in the home directory F12 saves into XDG_PICTURES_DIR",
                       wait_for(lambda: os.path.exists(where)), str(os.listdir(home)))
            self.check("the title says where", wait_for(lambda: bke.title() == f"{TITLE} - saved "
                                                        + where), bke.title())
            self.check("the home directory has no picture",
                       not any(n.endswith(".png") for n in os.listdir(home)))
            bke.key("space")
            bke.key("Escape")
            self.exits_cleanly("Esc", bke, bke.wait_exit(), [f"bke: saved {where}"])
        finally:
            bke.stop()

    def oversized_scale(self, display):
        """A scale larger than the 1600x1200 desktop is lowered, with one warning."""
        bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="25")
        try:
            bke.wait_window()
            self.check("BKE_SCALE=25 opens the largest window that fits: 1280x960",
                       bke.size() == (1280, 960), str(bke.size()))
            bke.key("space")
            bke.key("Escape")
            self.exits_cleanly("Esc", bke, bke.wait_exit(), [
                "bke: a window at scale 25 (16000 by 12000) does not fit the desktop "
                "(1600 by 1200); using scale 2"])
        finally:
            bke.stop()

    def font_error_without_window(self, display):
        """An unreadable font is reported on the terminal with no window open,
        and the report waits for a key there; then the status is 1."""
        alone = os.path.join(self.work, "alone")
        os.makedirs(os.path.join(alone, "system.zfx"))  # a directory: opening it fails
        binary = os.path.join(alone, "bke")  # no font beside it
        shutil.copy(self.bke_binary, binary)
        env = RunFolders(self.work).env(display, SDL_AUDIODRIVER="dummy")
        leader, follower = pty.openpty()
        process = subprocess.Popen([binary], cwd=alone, env=env, stdin=follower,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(follower)
        errors = []  # standard error as it comes: the report's last line waits for the key
        reader = threading.Thread(target=read_chunks, args=(process.stderr, errors), daemon=True)
        reader.start()
        try:
            asked = wait_for(lambda: "Hit any key" in "".join(errors), 10)
            windows = subprocess.run(["xdotool", "search", "--name", TITLE], env=env,
                                     capture_output=True, text=True).stdout.split()
            self.check("while the font error waits for a key, no window is open",
                       asked and process.poll() is None and not windows,
                       f"windows {windows}, standard error {errors}")
            os.write(leader, b"x")
            status = process.wait(timeout=10)
            reader.join(timeout=10)
            said = "".join(errors)
            self.check("a key ends it with status 1 and the report on standard error",
                       status == 1 and "Hit any key to return to system" in said,
                       f"status {status}: {said!r}")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(leader)

    def run(self, display):
        self.demonstration(display)
        self.title_and_settings(display)
        self.pictures_out_of_home(display)
        self.oversized_scale(display)
        self.font_error_without_window(display)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    bke_binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    run_checks(lambda w: HostChecks(bke_binary, w), work)


if __name__ == "__main__":
    main()
