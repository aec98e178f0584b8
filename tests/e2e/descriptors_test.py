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
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test  # noqa: E402
from window_test import TITLE, Failure, run_checks  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


class Run:
    """One bke in the virtual display with the descriptors a test gives it."""

    def __init__(self, binary, display, work, stdout, stderr, setup=None):
        self.env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11",
                        SDL_AUDIODRIVER="dummy", BKE_SCALE="1")
        supp = os.path.join(HERE, "lsan.supp")
        self.env["LSAN_OPTIONS"] = f"suppressions={supp}:print_suppressions=0"
        self.process = subprocess.Popen([binary], cwd=work, env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
                                        preexec_fn=setup)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=30)
        return result.stdout.decode()

    def wait_window(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"bke ended with status {self.process.returncode} before its window")
            found = self.xdotool("search", "--name", f"^{TITLE}$").split()
            if found:
                self.xdotool("windowfocus", "--sync", found[0])
                time.sleep(1.0)  # the title screen is up and reading keys
                return
            time.sleep(0.05)
        raise Failure("no window titled " + TITLE)

    def descriptor(self, fd):
        return os.readlink(f"/proc/{self.process.pid}/fd/{fd}")

    def key(self, name):
        self.xdotool("key", name)

    def end_with_esc(self, timeout=15):
        """Space ends the title, Esc in the menu ends the game."""
        self.key("space")
        time.sleep(0.5)
        self.key("Escape")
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


def close_fd(fd):
    return lambda: os.close(fd)


class Checks(window_test.Checks):
    def __init__(self, binary, work):
        super().__init__(binary, None, work)

    def start(self, display, stdout, stderr, setup=None, work=None):
        bke = Run(self.bke_binary, display, work or self.work, stdout, stderr, setup)
        bke.wait_window()
        return bke

    def errors(self, path):
        with open(path, errors="replace") as f:
            return f.read().splitlines()

    def run(self, display):
        # Standard error closed: /dev/null takes descriptor 2, so F12's message
        # goes nowhere instead of into the X connection.
        pictures = tempfile.mkdtemp(dir=self.work)
        bke = self.start(display, subprocess.DEVNULL, None, close_fd(2), pictures)
        try:
            self.check("with 2>&- descriptor 2 is /dev/null", bke.descriptor(2) == "/dev/null",
                       bke.descriptor(2))
            bke.key("F12")
            time.sleep(0.5)
            status = bke.end_with_esc()
            self.check("with 2>&- F12 and Esc still end the game with status 0", status == 0,
                       f"status {status}")
            self.check("with 2>&- F12 wrote its picture",
                       os.path.getsize(os.path.join(pictures, "bke-0001.png")) > 0)
        finally:
            bke.stop()

        # Standard output closed: the closing screen is lost, which is said.
        log = os.path.join(self.work, "closed.err")
        with open(log, "w") as err:
            bke = self.start(display, None, err, close_fd(1))
        try:
            self.check("with >&- descriptor 1 is /dev/null", bke.descriptor(1) == "/dev/null",
                       bke.descriptor(1))
            status = bke.end_with_esc()
            lines = self.errors(log)
            self.check("with >&- the lost closing screen gives status 1 and one line",
                       status == 1 and len(lines) == 1 and "closing screen" in lines[0],
                       f"status {status}, standard error {lines}")
        finally:
            bke.stop()

        # A full disk.
        log = os.path.join(self.work, "full.err")
        with open("/dev/full", "w") as full, open(log, "w") as err:
            bke = self.start(display, full, err)
        try:
            status = bke.end_with_esc()
            lines = self.errors(log)
            self.check("on /dev/full the closing screen gives status 1 and one line",
                       status == 1 and len(lines) == 1 and "No space left" in lines[0],
                       f"status {status}, standard error {lines}")
        finally:
            bke.stop()

        # The text of --help and --version on a full disk is lost too.
        for option in ("--help", "--version"):
            with open("/dev/full", "w") as full:
                result = subprocess.run([self.bke_binary, option], stdout=full,
                                        stderr=subprocess.PIPE, timeout=15)
            lines = result.stderr.decode(errors="replace").splitlines()
            self.check(f"{option} on /dev/full gives status 1 and one line",
                       result.returncode == 1 and len(lines) == 1 and "No space left" in lines[0],
                       f"status {result.returncode}, standard error {lines}")

        # A reader that reads one line and goes away.
        log = os.path.join(self.work, "pipe.err")
        read_end, write_end = os.pipe()
        with open(log, "w") as err:
            bke = self.start(display, write_end, err)
        os.close(write_end)
        os.close(read_end)  # gone before the closing screen comes
        try:
            status = bke.end_with_esc()
            lines = self.errors(log)
            self.check("a reader gone away ends bke quietly with status 0",
                       status == 0 and not lines, f"status {status}, standard error {lines}")
        finally:
            bke.stop()

        # F12 on a full disk (a file size limit stands in for one): no file.
        pictures = tempfile.mkdtemp(dir=self.work)
        log = os.path.join(self.work, "f12.err")

        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (100, resource.RLIM_INFINITY))

        with open(log, "w") as err:
            bke = self.start(display, subprocess.DEVNULL, err, small_files, pictures)
        try:
            bke.key("F12")
            time.sleep(0.5)
            bke.end_with_esc()
            lines = self.errors(log)
            self.check("F12 on a full disk leaves no picture file and says so",
                       os.listdir(pictures) == [] and any("cannot save a picture" in l for l in lines),
                       f"files {os.listdir(pictures)}, standard error {lines}")
        finally:
            bke.stop()

        # A terminal 100 columns wide, and Ctrl+C typed in it: the terminal
        # echoes ^C, so the closing screen must begin on a fresh line.
        leader, follower = pty.openpty()
        subprocess.run(["stty", "cols", "100", "rows", "30"], stdin=follower, check=True)
        bke = self.start(display, follower, subprocess.DEVNULL)
        os.close(follower)
        try:
            bke.process.send_signal(signal.SIGINT)
            status = bke.wait_exit()
            output = b""
            while True:
                try:
                    chunk = os.read(leader, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                output += chunk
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
