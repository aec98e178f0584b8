#!/usr/bin/env python3
"""End-to-end test of bke's standard descriptors under Xvfb.

Starts the real bke with its standard descriptors in the states a shell can
leave them in, and checks what comes out: with standard error closed, a
message (F12's) must not reach the X connection and hang the game; a
closing screen that cannot be written (standard output closed, or a full
disk) is said in one line and gives status 1; a reader that has gone away
(bke | head -1) ends it quietly with status 0; on a terminal the closing
screen starts on a fresh line, even after an echoed ^C. A picture that F12
cannot write leaves no file.

Usage: descriptors_test.py BKE WORK_DIR
Exit status 0 when every check passes, 77 when Xvfb or xdotool is missing,
1 otherwise.
"""
import os
import pty
import resource
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test  # noqa: E402
from virtual_display import read_to_end, wait_for  # noqa: E402
from window_test import TITLE, Failure, RunFolders, run_checks  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


FIRST_FRAME = "bke: first frame at"


class Run:
    """One bke in the virtual display with the descriptors a test gives it:
    standard error into the file `log`, or closed (by `setup`) when None. It
    runs in `cwd` with the settings and home of `folders`."""

    def __init__(self, binary, display, folders, cwd, stdout, log, setup=None):
        supp = os.path.join(HERE, "lsan.supp")
        self.env = folders.env(display, SDL_AUDIODRIVER="dummy", BKE_SCALE="1",
                               BKE_TRACE_FIRST_FRAME="1",
                               LSAN_OPTIONS=f"suppressions={supp}:print_suppressions=0")
        self.log = log
        with open(log, "w") if log else open(os.devnull, "w") as err:
            self.process = subprocess.Popen([binary], cwd=cwd, env=self.env,
                                            stdin=subprocess.DEVNULL, stdout=stdout, stderr=err,
                                            preexec_fn=setup)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=30)
        return result.stdout.decode()

    def wait_window(self):
        """The window, focused; with a log, once it has shown its first frame
        (the title screen, which reads keys from then on)."""
        window = wait_for(lambda: self.ended() or self.xdotool("search", "--name",
                                                               f"^{TITLE}$").split())
        if not window or self.ended():
            raise Failure(f"no window titled {TITLE} (status {self.process.poll()})")
        self.xdotool("windowfocus", "--sync", window[0])
        if self.log and not wait_for(lambda: self.ended() or FIRST_FRAME in read(self.log)):
            raise Failure("bke did not report its first frame")

    def ended(self):
        return self.process.poll() is not None

    def descriptor(self, fd):
        return os.readlink(f"/proc/{self.process.pid}/fd/{fd}")

    def key(self, *names):
        self.xdotool("key", *names)

    def end_with_esc(self, timeout=15):
        """Space ends the title, Esc in the menu ends the game."""
        self.key("space", "Escape")
        return self.wait_exit(timeout)

    def wait_exit(self, timeout=15):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure(f"bke did not end within {timeout} s")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def close_fd(fd):
    return lambda: os.close(fd)


class Checks(window_test.Checks):
    def __init__(self, binary, work):
        super().__init__(binary, None, work)
        self.folders = RunFolders(work)

    def start(self, display, stdout, log, setup=None, cwd=None):
        bke = Run(self.bke_binary, display, self.folders, cwd or self.work, stdout, log, setup)
        bke.wait_window()
        return bke

    def errors(self, path):
        """What bke said on standard error, but for the first-frame trace."""
        return [line for line in read(path).splitlines() if not line.startswith(FIRST_FRAME)]

    def log(self, name):
        return os.path.join(self.work, name + ".err")

    def run(self, display):
        # Standard error closed: /dev/null takes descriptor 2, so F12's message
        # goes nowhere instead of into the X connection.
        pictures = tempfile.mkdtemp(dir=self.work)
        picture = os.path.join(pictures, "bke-0001.png")
        bke = self.start(display, subprocess.DEVNULL, None, close_fd(2), pictures)
        try:
            self.check("with 2>&- descriptor 2 is /dev/null", bke.descriptor(2) == "/dev/null",
                       bke.descriptor(2))
            bke.key("F12")
            self.check("with 2>&- F12 wrote its picture",
                       wait_for(lambda: os.path.exists(picture) and os.path.getsize(picture) > 0))
            status = bke.end_with_esc()
            self.check("with 2>&- F12 and Esc still end the game with status 0", status == 0,
                       f"status {status}")
        finally:
            bke.stop()

        # Standard output closed: the closing screen is lost, which is said.
        bke = self.start(display, None, self.log("closed"), close_fd(1))
        try:
            self.check("with >&- descriptor 1 is /dev/null", bke.descriptor(1) == "/dev/null",
                       bke.descriptor(1))
            status = bke.end_with_esc()
            lines = self.errors(self.log("closed"))
            self.check("with >&- the lost closing screen gives status 1 and one line",
                       status == 1 and len(lines) == 1 and "closing screen" in lines[0],
                       f"status {status}, standard error {lines}")
        finally:
            bke.stop()

        # A full disk.
        with open("/dev/full", "w") as full:
            bke = self.start(display, full, self.log("full"))
        try:
            status = bke.end_with_esc()
            lines = self.errors(self.log("full"))
            self.check("on /dev/full the closing screen gives status 1 and one line",
                       status == 1 and len(lines) == 1 and "No space left" in lines[0],
                       f"status {status}, standard error {lines}")
        finally:
            bke.stop()

        # The text of --help and --version on a full disk is lost too.
        for option in ("--help", "--version"):
            with open("/dev/full", "w") as full:
                result = subprocess.run([self.bke_binary, option], stdout=full,
                                        stderr=subprocess.PIPE, timeout=15,
                                        env=self.folders.env(), cwd=self.work)
            lines = result.stderr.decode(errors="replace").splitlines()
            self.check(f"{option} on /dev/full gives status 1 and one line",
                       result.returncode == 1 and len(lines) == 1 and "No space left" in lines[0],
                       f"status {result.returncode}, standard error {lines}")

        # A reader that reads one line and goes away.
        read_end, write_end = os.pipe()
        bke = self.start(display, write_end, self.log("pipe"))
        os.close(write_end)
        os.close(read_end)  # gone before the closing screen comes
        try:
            status = bke.end_with_esc()
            lines = self.errors(self.log("pipe"))
            self.check("a reader gone away ends bke quietly with status 0",
                       status == 0 and not lines, f"status {status}, standard error {lines}")
        finally:
            bke.stop()

        # F12 on a full disk (a file size limit stands in for one): no file.
        pictures = tempfile.mkdtemp(dir=self.work)

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (100, resource.RLIM_INFINITY))

        bke = self.start(display, subprocess.DEVNULL, self.log("f12"), small_files, pictures)
        try:
            bke.key("F12")
            bke.end_with_esc()
            lines = self.errors(self.log("f12"))
            self.check("F12 on a full disk leaves no picture file and says so",
                       os.listdir(pictures) == [] and any("cannot save a picture" in l for l in lines),
                       f"files {os.listdir(pictures)}, standard error {lines}")
        finally:
            bke.stop()

        # A terminal 100 columns wide, and Ctrl+C typed in it: the terminal
        # echoes ^C, so the closing screen must begin on a fresh line.
        leader, follower = pty.openpty()
        subprocess.run(["stty", "cols", "100", "rows", "30"], stdin=follower, check=True)
        bke = self.start(display, follower, self.log("terminal"))
        os.close(follower)
        try:
            bke.process.send_signal(signal.SIGINT)
            status = bke.wait_exit()
            output = read_to_end(leader)
            self.check("SIGINT on a terminal ends with status 0", status == 0, f"status {status}")
            self.check("on a terminal the closing screen starts on a fresh line, on black",
                       output.startswith(b" " * 100 + b"\r\x1b[40m"), repr(output[:120]))
        finally:
            bke.stop()
            os.close(leader)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, work = (os.path.abspath(a) for a in sys.argv[1:])
    run_checks(lambda w: Checks(binary, w), work, tools=("Xvfb", "xdotool"))


if __name__ == "__main__":
    main()
