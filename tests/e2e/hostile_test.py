#!/usr/bin/env python3
"""End-to-end test of the real bke when the world around it fails, under
Xvfb: --help and --version with standard output closed, a FIFO and
/dev/zero as user-dirs.dirs for F12, the closing screen on a narrow or
colourless terminal, standard error a pipe whose reader has gone, SIGINT and
SIGTERM in the first moments, a display that stops answering (its Xvfb
stopped with SIGSTOP) at the start, in the middle of the demonstration and
as the window closes, and F11 with and without a window manager.

Each signal must end bke within a second, with the closing screen and
status 0, however the display behaves.

Usage: hostile_test.py BKE WORK_DIR
Exit status 0 when every check passes, 77 when Xvfb or xdotool is missing,
1 otherwise. openbox is needed only for F11 under a window manager.
"""
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import window_test  # noqa: E402
from virtual_display import RunFolders, read_to_end, wait_for  # noqa: E402
from window_test import TITLE, Bke, VirtualDisplay, run_checks  # noqa: E402

CLOSING = b"Boter, Kaas en Eieren"  # a line of the closing screen
STUCK = "bke: the display does not answer; ending without it"


def environment(display, work):
    """bke's environment with the run's own folders under `work`."""
    supp = os.path.join(HERE, "lsan.supp")
    return RunFolders(work).env(display, SDL_AUDIODRIVER="dummy", BKE_SCALE="1",
                                LSAN_OPTIONS=f"suppressions={supp}:print_suppressions=0")


def windows(env):
    return subprocess.run(["xdotool", "search", "--name", f"^{TITLE}"], env=env,
                          capture_output=True, text=True, timeout=30).stdout.split()


def caught(pid, signum):
    """Whether process `pid` has a handler for `signum` (SigCgt)."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("SigCgt:"):
                    return int(line.split()[1], 16) >> (signum - 1) & 1 == 1
    except OSError:
        pass
    return False


def x_connection(pid):
    """Whether process `pid` has a socket open (its X connection)."""
    try:
        return any(os.readlink(f"/proc/{pid}/fd/{fd}").startswith("socket:")
                   for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False


def signalled(bke, signum):
    """Sends `signum` to bke; its status (None when it did not end within
    10 s) and how long it took to end, its output read to the end."""
    sent = time.monotonic()
    bke.process.send_signal(signum)
    try:
        status = bke.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        status = None
    took = time.monotonic() - sent
    for reader in bke.readers:
        reader.join(timeout=10)
    return status, took

class Stopped:
    """An Xvfb of its own, stopped with SIGSTOP as a dead link would leave it
    and always continued (and ended) afterwards."""

    def __init__(self):
        self.display = VirtualDisplay()
        self.stopped = False

    def stop(self):
        os.kill(self.display.process.pid, signal.SIGSTOP)
        self.stopped = True

    def close(self):
        if self.stopped:
            os.kill(self.display.process.pid, signal.SIGCONT)
        self.display.close()


class Checks(window_test.Checks):
    def __init__(self, binary, work):
        super().__init__(binary, None, work)

    def ends_in_a_second(self, name, process, signum, said=None):
        """Sends `signum` and checks that bke ends within a second with the
        closing screen and status 0."""
        sent = time.monotonic()
        process.send_signal(signum)
        try:
            out, err = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            self.check(f"{name}: {signal.Signals(signum).name} ends bke", False,
                       "still running 10 s later")
            return
        took = time.monotonic() - sent
        errors = err.decode(errors="replace").splitlines()
        self.check(f"{name}: {signal.Signals(signum).name} ends bke within a second ({took:.2f} s)"
                   " with status 0 and the closing screen",
                   took < 1.0 and process.returncode == 0 and CLOSING in out,
                   f"status {process.returncode}, standard error {errors}, "
                   f"standard output {out[:80]!r}")
        if said is not None:
            self.check(f"{name}: standard error says {said!r}", errors == [said], str(errors))

    def reader_gone_from_standard_error(self, display):
        """A message on a standard error whose reader has gone (bke 2>
        >(exec true)) does not end bke by SIGPIPE."""
        read_end, write_end = os.pipe()
        os.close(read_end)
        env = environment(display, self.work)
        process = subprocess.Popen([self.bke_binary], cwd=self.work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=write_end)
        os.close(write_end)
        try:
            found = wait_for(lambda: windows(env), 20)
            self.check("with standard error's reader gone the window opens", found)
            window = windows(env)[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, timeout=30)
            time.sleep(1.0)
            for key in ("ctrl+m", "ctrl+m", "space"):
                subprocess.run(["xdotool", "key", key], env=env, timeout=30)
                time.sleep(0.3)
            self.check("Ctrl+M's message to the gone reader leaves bke running",
                       process.poll() is None, f"status {process.returncode}")
            subprocess.run(["xdotool", "key", "Escape"], env=env, timeout=30)
            out, _ = process.communicate(timeout=15)
            self.check("Esc then ends it with status 0 and the closing screen",
                       process.returncode == 0 and CLOSING in out, f"status {process.returncode}")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def early_signals(self, display):
        """SIGINT and SIGTERM while bke starts (before its settings are read,
        SDL started, the display opened) end it as they do later: from the
        moment its handlers are there, which /proc/PID/status shows."""
        env = environment(display, self.work)
        for signum in (signal.SIGINT, signal.SIGTERM):
            process = subprocess.Popen([self.bke_binary], cwd=self.work, env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE)
            started = time.monotonic()
            while not caught(process.pid, signum) and process.poll() is None:
                time.sleep(0.0002)
            found = time.monotonic() - started
            self.ends_in_a_second(f"as soon as it is caught ({found * 1000:.0f} ms after the start)",
                                  process, signum)
        # The handlers come before the display: once the X connection is
        # open they are there (looked at in this order, free of any race).
        process = subprocess.Popen([self.bke_binary], cwd=self.work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        while not x_connection(process.pid) and process.poll() is None:
            time.sleep(0.0002)
        self.check("SIGINT and SIGTERM are caught by the time the display is opened",
                   caught(process.pid, signal.SIGINT) and caught(process.pid, signal.SIGTERM))
        self.ends_in_a_second("with the display just opened", process, signal.SIGTERM)
        for delay in (0.08, 0.15):
            for signum in (signal.SIGINT, signal.SIGTERM):
                process = subprocess.Popen([self.bke_binary], cwd=self.work, env=env,
                                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE)
                time.sleep(delay)
                self.ends_in_a_second(f"{delay * 1000:.0f} ms after the start", process, signum)
        # A signal ignored by the parent (a shell script's background job has
        # SIGINT ignored) stays ignored.
        process = subprocess.Popen([self.bke_binary], cwd=self.work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE,
                                   preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_IGN))
        wait_for(lambda: windows(env), 20)
        process.send_signal(signal.SIGINT)
        time.sleep(1.0)
        self.check("SIGINT ignored when bke started stays ignored", process.poll() is None,
                   f"status {process.returncode}")
        self.ends_in_a_second("with SIGINT ignored", process, signal.SIGTERM)

    def stopped_display(self):
        """The X server stops answering: SIGSTOP, as a dead SSH link leaves it."""
        # At the start: bke waits in XOpenDisplay for the server's greeting.
        server = Stopped()
        try:
            server.stop()
            env = environment(server.display, self.work)
            process = subprocess.Popen([self.bke_binary], cwd=self.work, env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE)
            time.sleep(1.0)
            self.check("with the display stopped, bke waits for it at the start",
                       process.poll() is None, f"status {process.returncode}")
            self.ends_in_a_second("the display stopped at the start", process, signal.SIGINT,
                                  said=STUCK)
        finally:
            server.close()

        # In the middle of the demonstration, and as the window closes.
        for signum in (signal.SIGINT, signal.SIGTERM):
            server = Stopped()
            try:
                bke = Bke(self.bke_binary, server.display, self.work, "DEMO", BKE_SCALE="1")
                bke.wait_window()
                time.sleep(1.0)
                server.stop()
                time.sleep(1.5)  # the demonstration draws on into the connection's buffer
                status, took = signalled(bke, signum)
                self.check(f"the display stopped in the demonstration: {signum.name} ends bke "
                           f"within a second ({took:.2f} s) with status 0, the closing screen "
                           "and one line that says why",
                           status == 0 and took < 1.0 and CLOSING in bke.output and
                           bke.errors == [STUCK], f"status {status}, standard error {bke.errors}")
            finally:
                bke.stop()
                server.close()

        # After the game has ended: the window closes on a stopped server.
        server = Stopped()
        try:
            bke = Bke(self.bke_binary, server.display, self.work, BKE_SCALE="1")
            bke.wait_window()
            server.stop()
            status, took = signalled(bke, signal.SIGTERM)  # the host wakes on the signal alone
            self.check(f"the display stopped as the window closes: SIGTERM ends bke within a "
                       f"second ({took:.2f} s) with status 0, the closing screen and one line "
                       "that says why",
                       status == 0 and took < 1.0 and CLOSING in bke.output and
                       bke.errors == [STUCK], f"status {status}, standard error {bke.errors}")
        finally:
            bke.stop()
            server.close()

    def fullscreen_without_window_manager(self, display):
        """With no window manager F11 changes nothing: it says so and keeps
        nothing in the settings file."""
        config = os.path.join(self.work, "config", "bke", "settings")
        if os.path.exists(config):
            os.remove(config)
        bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="1")
        try:
            bke.wait_window()
            bke.key("F11")
            said = f"{TITLE} - cannot change to full screen: the window manager did not do it"
            self.check("without a window manager F11 says it could not change",
                       wait_for(lambda: bke.title() == said, 5), bke.title())
            self.check("the window kept its size", bke.size() == (640, 480), str(bke.size()))
            bke.key("space")
            bke.key("Escape")
            self.exits_cleanly("Esc after F11", bke, bke.wait_exit(), [
                "bke: cannot change to full screen: the window manager did not do it"])
            self.check("F11 that changed nothing keeps nothing in the settings file",
                       not os.path.exists(config) or "fullscreen" not in open(config).read())
        finally:
            bke.stop()

    def fullscreen_with_window_manager(self, display):
        """Under openbox F11 goes to full screen and back, each kept."""
        if not shutil.which("openbox"):
            print("skipped: F11 under a window manager (openbox is not installed)")
            return
        config = os.path.join(self.work, "config", "bke", "settings")
        env = environment(display, self.work)
        ready = os.path.join(self.work, "openbox-ready")
        # openbox runs its --startup command once it manages the screen.
        manager = subprocess.Popen(["openbox", "--sm-disable", "--startup", f"touch {ready}"],
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        bke = None
        try:
            self.check("openbox has started", wait_for(lambda: os.path.exists(ready), 20))
            bke = Bke(self.bke_binary, display, self.work, BKE_SCALE="1")
            bke.wait_window()
            bke.key("F11")
            self.check("under openbox F11 says full screen",
                       wait_for(lambda: bke.title() == f"{TITLE} - full screen", 5), bke.title())
            self.check("the window covers the screen", bke.size() == window_test.SCREEN,
                       str(bke.size()))
            self.check("full screen is kept in the settings file",
                       wait_for(lambda: os.path.exists(config) and
                                "fullscreen = 1\n" in open(config).read(), 5))
            bke.key("F11")
            self.check("F11 again says in a window",
                       wait_for(lambda: bke.title() == f"{TITLE} - in a window", 5), bke.title())
            self.check("a window is kept in the settings file",
                       wait_for(lambda: "fullscreen = 0\n" in open(config).read(), 5))
            bke.key("space")
            bke.key("Escape")
            self.exits_cleanly("Esc after F11 twice", bke, bke.wait_exit(),
                               ["bke: full screen", "bke: in a window"])
        finally:
            if bke:
                bke.stop()
            manager.terminate()
            manager.wait(timeout=10)

    def pictures_with_hostile_user_dirs(self, display):
        """In the home directory F12 reads user-dirs.dirs: a FIFO or /dev/zero
        there is passed over with a warning, and the picture goes into the
        home directory, at once."""
        for name, make in (("a FIFO", os.mkfifo),
                           ("/dev/zero", lambda path: os.symlink("/dev/zero", path))):
            home = os.path.join(self.work, "home-" + name.strip("/").replace(" ", "-"))
            os.makedirs(os.path.join(home, ".config"))
            user_dirs = os.path.join(home, ".config", "user-dirs.dirs")
            make(user_dirs)
            bke = Bke(self.bke_binary, display, self.work, cwd=home, HOME=home, BKE_SCALE="1",
                      XDG_CONFIG_HOME="")
            try:
                bke.wait_window()
                bke.key("F12")
                where = os.path.join(home, "bke-0001.png")
                self.check(f"with user-dirs.dirs {name} F12 saves into the home directory at once",
                           wait_for(lambda: bke.title() == f"{TITLE} - saved {where}", 5),
                           bke.title())
                bke.key("space")
                bke.key("Escape")
                self.exits_cleanly(f"Esc after F12 with user-dirs.dirs {name}", bke,
                                   bke.wait_exit(), [
                                       f"bke: cannot read {user_dirs}: not a plain file; the "
                                       "pictures directory is the home directory",
                                       f"bke: saved {where}"])
            finally:
                bke.stop()

    def closing_screen_on_a_terminal(self, display):
        """On a terminal 50 columns wide no row of the closing screen that
        fits wraps; TERM=dumb and no TERM get no colour escapes."""
        for term, columns in (("xterm", 50), ("xterm", 100), ("dumb", 80), (None, 80)):
            leader, follower = pty.openpty()
            subprocess.run(["stty", "cols", str(columns), "rows", "30"], stdin=follower,
                           check=True)
            env = environment(display, self.work)
            env.pop("TERM", None)
            if term:
                env["TERM"] = term
            process = subprocess.Popen([self.bke_binary], cwd=self.work, env=env,
                                       stdin=subprocess.DEVNULL, stdout=follower,
                                       stderr=subprocess.DEVNULL)
            os.close(follower)
            output = b""
            try:
                wait_for(lambda: windows(env), 20)
                process.send_signal(signal.SIGINT)
                process.wait(timeout=10)
                output = read_to_end(leader)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                os.close(leader)
            text = output.decode(errors="replace")
            rows = text.split("\r", 1)[-1].split("\r\n")[:-1]  # after the fresh line
            plain = [re.sub(r"\x1b\[[0-9;]*m", "", row) for row in rows]
            wrapped = [row for row in plain if len(row) > columns and len(row.rstrip()) <= columns]
            name = f"TERM={term}" if term else "no TERM"
            self.check(f"{name}, {columns} columns: the closing screen's 11 rows, none that fits "
                       "wrapped", len(rows) == 11 and not wrapped and CLOSING.decode() in text,
                       f"{len(rows)} rows, wrapped {wrapped!r}")
            self.check(f"{name}: colour escapes only where TERM has colours",
                       ("\x1b[" in text) == (term == "xterm"), repr(text[:200]))

    def help_and_version_with_output_closed(self):
        """bke --help >&- and --version >&-: status 1 and one line."""
        for option in ("--help", "--version"):
            result = subprocess.run([self.bke_binary, option], stdin=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, timeout=15,
                                    preexec_fn=lambda: os.close(1))
            lines = result.stderr.decode(errors="replace").splitlines()
            self.check(f"{option} >&- ends with status 1 and one line",
                       result.returncode == 1 and len(lines) == 1 and "closed" in lines[0],
                       f"status {result.returncode}, standard error {lines}")

    def signal_during_the_error_report(self, display):
        """SIGINT while the font error report waits for its key on a terminal
        ends bke at once with status 1, the terminal's modes put back."""
        import termios
        alone = os.path.join(self.work, "alone")
        os.makedirs(os.path.join(alone, "system.zfx"))  # a directory: opening it fails
        binary = os.path.join(alone, "bke")  # no font beside it
        shutil.copy(self.bke_binary, binary)
        leader, follower = pty.openpty()
        modes = termios.tcgetattr(follower)
        process = subprocess.Popen([binary], cwd=alone, env=environment(display, self.work),
                                   stdin=follower, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        try:
            waiting = wait_for(lambda: termios.tcgetattr(follower)[3] != modes[3], 10)
            self.check("the error report waits for a key with the terminal in raw mode", waiting)
            sent = time.monotonic()
            process.send_signal(signal.SIGINT)
            status = process.wait(timeout=10)
            took = time.monotonic() - sent
            self.check(f"SIGINT at the error report ends bke with status 1 ({took:.2f} s), "
                       "the terminal's modes as they were",
                       status == 1 and took < 1.0 and termios.tcgetattr(follower) == modes,
                       f"status {status}")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(leader)
            os.close(follower)

    def run(self, display):
        self.signal_during_the_error_report(display)
        self.help_and_version_with_output_closed()
        self.pictures_with_hostile_user_dirs(display)
        self.closing_screen_on_a_terminal(display)
        self.reader_gone_from_standard_error(display)
        self.early_signals(display)
        self.stopped_display()
        self.fullscreen_without_window_manager(display)
        self.fullscreen_with_window_manager(display)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    # A test started in the background of a script has SIGINT ignored, and
    # bke would keep it so; its own handler gives every bke the default.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    run_checks(lambda w: Checks(binary, w), work, tools=("Xvfb", "xdotool"))


if __name__ == "__main__":
    main()
