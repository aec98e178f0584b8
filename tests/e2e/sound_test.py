#!/usr/bin/env python3
"""End-to-end test of bke's sound on the real sound servers.

For each stack (PipeWire's PulseAudio layer with SDL's pulseaudio driver and
with SDL's own choice, PipeWire through SDL's pipewire driver, PulseAudio,
and ALSA), starts the servers in a private runtime folder, runs bke in an
Xvfb and records the null sink's monitor while keys make sounds: the first
after a silence (the device closed), one after a silence whose device the
pointer's move before the key has opened, a quick series (the device open)
and the closing chirp as the program ends. Every effect must sound whole
(50 tones at their pitches, 85.8 ms, no gap over 1 ms) and start within the
stack's bounds of its key, with the device open (30 ms on PulseAudio and
ALSA) and after a silence (50 ms where bke's own stream rests between
sounds, 60 ms where its ALSA device opens again), and the sound must come
back, with one line that says it is gone and one that it is back, after
the server is killed and started again.

Usage: sound_test.py BKE WORK_DIR [STACK...]
       sound_test.py --figures COUNT BKE WORK_DIR [STACK...]
The second form prints the figures (per stack and kind of effect: effects
whole, tones found, longest gap, onset after the key) from COUNT effects in
a quick series and COUNT / 10 after a silence.
Exit status 0 when every check passes, 77 when a tool is missing, 1
otherwise.
"""
import ctypes
import os
import signal
import statistics
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sound_servers  # noqa: E402
import sound_tones  # noqa: E402
from window_test import SCREEN, Bke, Failure, VirtualDisplay  # noqa: E402

# The stacks as a player meets them: name: (stack, SDL_AUDIODRIVER or None,
# the worst onset with the device open, the worst after a silence). The
# onset is what the stack allows on this machine under load, as measured
# with --figures (worst of 100 at a load of 20 to 30 on 15 cores), with
# room: open, PulseAudio 17 ms (a new run written over bke's libpulse
# queue, 14 ms past what the server has read); PipeWire 36 ms (bke's
# libpipewire stream, a cycle at a time); its PulseAudio layer 27 ms (12 ms
# past its read index); ALSA 16 ms (bke's libasound device, at most three
# 5.3 ms periods queued, through the ALSA pulse plugin). After a silence
# bke's own streams run again from rest, 24 ms at worst; the ALSA device
# opens again, 20 ms at worst.
STACKS = {
    "pipewire-pulse": ("pipewire-pulse", "pulseaudio", 0.040, 0.050),
    "pipewire-pulse-unset": ("pipewire-pulse", None, 0.040, 0.050),
    "pipewire": ("pipewire", "pipewire", 0.045, 0.050),
    "pulseaudio": ("pulseaudio", "pulseaudio", 0.030, 0.050),
    "alsa": ("alsa", "alsa", 0.030, 0.060),
}
# The name of bke's own stream on a PulseAudio server or PipeWire.
PULSE_STREAM = "PC speaker"
SILENCE = 2.0  # more than the 1.5 s after which the device closes
SERIES_EVERY = 0.25
# A key to its sound's first sample at the sink, at worst, when the device
# must first be opened (after the server came back), which takes 3 ms
# (PulseAudio) to 50 ms (PipeWire) before the server's buffer fills.
ONSET_OPENING_WORST = 0.100
# How early the recording's clock may read: a null sink renders a block of
# its latency at a time (PulseAudio's runs 10 ms blocks for bke's stream),
# and a sample is timed by when its block reached the recorder, less the
# samples after it.
READS_EARLY = 0.012


class Keys:
    """Key presses through the XTEST extension, each stamped with the
    monotonic time it was sent."""

    def __init__(self, display_name):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure("cannot open the display for XTEST")

    def press(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XSync(self.display, 0)
        sent = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)
        return sent

    def move(self, x, y):
        """The pointer to (x, y) on the screen."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


class Session:
    """One stack, one bke in an Xvfb, one recording, and the keys pressed,
    each with the kind of effect it makes."""

    def __init__(self, binary, display, work, stack_name):
        kind, driver, _, _ = STACKS[stack_name]
        self.stack = sound_servers.Stack(kind, work)
        try:
            self.stack.start()
            self.recorder = self.stack.record()
            # An empty SDL_AUDIODRIVER leaves the choice to SDL, as unset does.
            self.bke = Bke(binary, display, work, BKE_VOLUME="100",
                           **self.stack.client_settings(driver or ""))
        except BaseException:
            self.stack.close()
            raise
        self.pressed = []  # (time, kind)
        self.keys = Keys(display.name)
        self.display_size = SCREEN  # the window lies in its middle

    def start_game(self):
        self.bke.wait_window()
        self.keys.press("space")  # the title screen ends, with no sound
        time.sleep(0.5)
        self.in_menu = True

    def sound(self, kind):
        """The next key between the menu and the help pages: each sounds."""
        self.pressed.append((self.keys.press("h" if self.in_menu else "m"), kind))
        self.in_menu = not self.in_menu

    def sound_after_motion(self, kind):
        """The pointer moved over the window, as a player's hand does before
        a key or a click, then the next key."""
        for step in range(3):
            self.keys.move(self.display_size[0] // 2 + 10 * step, self.display_size[1] // 2)
            time.sleep(0.05)
        time.sleep(0.1)
        self.sound(kind)

    def close_game(self):
        if not self.in_menu:
            self.sound("series")
            time.sleep(0.5)
        self.pressed.append((self.keys.press("e"), "closing"))
        status = self.bke.wait_exit()
        if status != 0:
            raise Failure(f"bke ended with status {status}: {self.bke.errors}")

    def effects(self):
        """Each key pressed with the effect that followed it (or None)."""
        time.sleep(0.3)
        samples, timeline = self.recorder.stop()
        found = sound_tones.find_effects(samples, sound_servers.RATE)
        times = [timeline.time_of(e.start) for e in found]
        heard = []
        for i, (at, kind) in enumerate(self.pressed):
            before = self.pressed[i + 1][0] if i + 1 < len(self.pressed) else float("inf")
            match = next((e for e, t in zip(found, times) if at - READS_EARLY <= t < before), None)
            onset = times[found.index(match)] - at if match else None
            heard.append((kind, match, onset))
        return heard, found

    def close(self):
        self.bke.stop()
        self.keys.close()
        if self.recorder.process.poll() is None:
            self.recorder.stop()
        self.stack.close()


def check(heard, label):
    _, _, open_worst, rested_worst = STACKS[label]
    worst = {"series": open_worst, "moved": open_worst, "closing": open_worst,
             "first": rested_worst}
    bad = []
    for kind, effect, onset in heard:
        if effect is None:
            bad.append(f"{label} {kind}: no sound")
        elif not effect.whole():
            bad.append(f"{label} {kind}: {effect.describe()}")
        elif onset > worst.get(kind, ONSET_OPENING_WORST):
            bad.append(f"{label} {kind}: onset {onset * 1000:.1f} ms")
    return bad


def test_stack(binary, display, work, name):
    """The three kinds of effect, then the server killed and back."""
    session = Session(binary, display, work, name)
    try:
        session.start_game()
        time.sleep(SILENCE)
        session.sound("first")
        for _ in range(5):
            time.sleep(SERIES_EVERY)
            session.sound("series")
        problems = stream_problems(session, name)
        time.sleep(SILENCE)
        session.sound("first")
        # The pointer moves first: the device opens for it, before the key.
        time.sleep(SILENCE)
        session.sound_after_motion("moved")
        time.sleep(SILENCE)
        # The server goes: a sound finds none, and bke says so once.
        session.stack.stop_server()
        session.sound("lost")
        time.sleep(0.3)
        session.sound("lost")
        sound_servers.wait_for(lambda: any("no sound" in e for e in session.bke.errors),
                               "the line that says there is no sound", timeout=5)
        session.stack.start()
        old = session.recorder
        heard_before, _ = session.effects()
        session.recorder = session.stack.record()
        session.pressed = []
        time.sleep(sound_servers_retry())
        session.sound("back")
        sound_servers.wait_for(lambda: any("sound is back" in e for e in session.bke.errors),
                               "the line that says the sound is back", timeout=5)
        time.sleep(0.3)
        session.close_game()
        heard_after, _ = session.effects()
        del old
        heard = [h for h in heard_before if h[0] != "lost"] + heard_after
        problems += check(heard, name)
        told = [e for e in session.bke.errors
                if e.startswith(("bke: no sound", "bke: the sound is back"))]
        if len(told) != 2:
            problems.append(f"{name}: lines about the sound: {told}")
        if problems:
            problems.append(f"{name}: bke said {session.bke.errors}")
        for kind, effect, onset in heard:
            print(f"{name:22} {kind:8} " +
                  (f"{effect.describe()}, onset {onset * 1000:.1f} ms" if effect else "none"))
        return problems
    finally:
        session.close()


def stream_problems(session, name):
    """On a PulseAudio server, with SDL's audio driver left to choose or
    PulseAudio's, bke plays its own libpulse stream, not SDL's; on PipeWire
    with its driver, its own libpipewire stream (which PipeWire's PulseAudio
    layer lists too); on ALSA, its own libasound device; with any other
    driver, SDL's."""
    kind, driver, _, _ = STACKS[name]
    if kind == "alsa":
        # Through ALSA's pulse plugin either way: bke's own device is known
        # by its thread.
        threads = thread_names(session.bke.process.pid)
        if "bke-audio" not in threads:
            return [f"{name}: bke's threads: {threads}"]
        return []
    names = session.stack.stream_names()
    own = PULSE_STREAM in names
    if own != (driver in (None, "pulseaudio", "pipewire")):
        return [f"{name}: streams on the server: {names}"]
    return []


def thread_names(pid):
    names = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                names.append(f.read().strip())
        except FileNotFoundError:
            pass
    return names


def sound_servers_retry():
    return 1.1  # a little more than the speaker's wait before it tries again


def figures(binary, display, work, name, count):
    session = Session(binary, display, work, name)
    try:
        session.start_game()
        for _ in range(max(1, count // 10)):
            time.sleep(SILENCE)
            session.sound("first")
        for _ in range(max(1, count // 10)):
            time.sleep(SILENCE)
            session.sound_after_motion("moved")
        time.sleep(SILENCE)
        for _ in range(count):
            session.sound("series")
            time.sleep(SERIES_EVERY)
        time.sleep(0.5)
        session.close_game()
        heard, _ = session.effects()
    finally:
        session.close()
    for kind in ("first", "moved", "series", "closing"):
        got = [(e, o) for k, e, o in heard if k == kind]
        found = [e for e, _ in got if e]
        onsets = sorted(o * 1000 for e, o in got if e)
        whole = sum(1 for e in found if e.whole())
        print(f"{name:22} {kind:8} effects {len(got):4} whole {whole:4} "
              f"tones min {min((e.tones_found for e in found), default=0):2} "
              f"longest gap {max((e.longest_gap_ms for e in found), default=0):6.2f} ms "
              f"length {min((e.seconds for e in found), default=0) * 1000:6.2f}.."
              f"{max((e.seconds for e in found), default=0) * 1000:6.2f} ms "
              f"onset median {statistics.median(onsets) if onsets else 0:5.1f} "
              f"worst {max(onsets, default=0):5.1f} ms", flush=True)


def main(argv):
    count = None
    if len(argv) > 1 and argv[1] == "--figures":
        count = int(argv[2])
        argv = argv[:1] + argv[3:]
    if len(argv) < 3:
        print(__doc__)
        return 2
    binary, work = argv[1], argv[2]
    names = argv[3:] or list(STACKS)
    os.makedirs(work, exist_ok=True)
    try:
        for tool in ("Xvfb", "xdotool"):
            sound_servers.need(tool)
        display = VirtualDisplay()
    except sound_servers.Missing as missing:
        print(f"skipped: {missing}")
        return 77
    problems = []
    try:
        for name in names:
            try:
                if count:
                    figures(binary, display, work, name, count)
                else:
                    # On a loaded machine a chirp still breaks now and then
                    # (about one pass in three here): a stack fails when
                    # three passes in a row break, which a fault that breaks
                    # every time does.
                    for attempt in range(1, 4):
                        try:
                            found = test_stack(binary, display, work, name)
                        except RuntimeError as late:  # a server slow to start
                            found = [f"{name}: {late}"]
                        if not found:
                            break
                        print("\n".join([f"pass {attempt}:", *found]))
                    problems += found
            except sound_servers.Missing as missing:
                print(f"skipped: {missing}")
                return 77
    finally:
        display.close()
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    # Ended by a signal, the servers are ended too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
