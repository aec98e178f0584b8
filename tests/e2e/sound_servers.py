"""Real sound servers for the sound tests and figures, each started by the
caller in a private runtime folder and home, with no systemd: PulseAudio,
PipeWire with WirePlumber and its PulseAudio layer (on a private D-Bus
session bus), and ALSA through a file plugin of a private ~/.asoundrc. Each
sounds into a null sink whose monitor is recorded with parec, every chunk
stamped with the monotonic time it arrived, so that a sample's time at the
sink is known to within a few milliseconds.

Every server is ended by its PID, never by name.
"""
import bisect
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

RATE = 48000
SINK = "bke_sink"
STACKS = ("pipewire-pulse", "pipewire", "pulseaudio", "alsa")


class Missing(Exception):
    """A tool the stack needs is not installed (the test is skipped)."""


def need(*tools):
    for tool in tools:
        if not shutil.which(tool):
            raise Missing(f"{tool} is not installed")


def wait_for(check, what, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.02)
    raise RuntimeError(f"{what} did not happen within {timeout} s")


class Stack:
    """One sound stack: its servers, the environment a client needs to
    reach them (SDL_AUDIODRIVER for bke included), and the recorder of its
    null sink."""

    def __init__(self, name, work=None):
        if name not in STACKS:
            raise ValueError(name)
        self.name = name
        self.folder = tempfile.mkdtemp(prefix=f"bke-{name}-", dir=work)
        self.runtime = os.path.join(self.folder, "run")
        self.home = os.path.join(self.folder, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.home)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        PULSE_SERVER="unix:" + os.path.join(self.runtime, "native"))
        for variable in ("PULSE_SINK", "PIPEWIRE_REMOTE", "DBUS_SESSION_BUS_ADDRESS",
                         "SDL_AUDIODRIVER", "ALSA_CONFIG_PATH", "PULSE_LATENCY_MSEC"):
            self.env.pop(variable, None)
        self.processes = {}
        self.logs = {}
        need("parec", "pactl")

    # The servers.

    def _spawn(self, key, command):
        log = open(os.path.join(self.folder, key + ".log"), "ab")
        self.logs[key] = log
        self.processes[key] = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL,
                                               stdout=log, stderr=subprocess.STDOUT)

    def _pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, timeout=10)

    def _ready(self):
        return self._pactl("info").returncode == 0

    def start(self):
        """Starts the servers (again, after stop_server) and waits for the
        null sink."""
        if self.name == "pulseaudio":
            need("pulseaudio")
            self._start_pulseaudio()
        elif self.name == "alsa":
            # ALSA's own null device keeps no time, so the file plugin's
            # slave is the ALSA pulse plugin into a private PulseAudio's
            # null sink: SDL's ALSA driver, paced by that sink's clock.
            need("pulseaudio")
            self._write_asoundrc()
            self._start_pulseaudio()
        else:
            need("pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon")
            if "dbus" not in self.processes:
                bus = os.path.join(self.runtime, "bus")
                self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
                self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + bus])
                wait_for(lambda: os.path.exists(bus), "the D-Bus session bus")
            self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.runtime, "pulse", "native")
            self._write_wireplumber_config()
            self._spawn("pipewire", ["pipewire"])
            wait_for(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")),
                     "PipeWire's start")
            self._spawn("wireplumber", ["wireplumber"])
            self._spawn("pipewire-pulse", ["pipewire-pulse"])
            wait_for(self._ready, "pipewire-pulse's start")
            result = self._pactl("load-module", "module-null-sink", f"sink_name={SINK}",
                                 f"rate={RATE}")
            if result.returncode != 0:
                raise RuntimeError("no null sink: " + result.stderr.decode())
            wait_for(lambda: SINK in self._pactl("list", "short", "sinks").stdout.decode(),
                     "the null sink")
            wait_for(lambda: self._pactl("set-default-sink", SINK).returncode == 0 and
                     f"Default Sink: {SINK}" in self._pactl("info").stdout.decode(),
                     "the null sink as the default")
        return self

    def _start_pulseaudio(self):
        """A PulseAudio of the test's own with the null sink and nothing else
        (-n: no default script). The sink does not rewind: a stream that
        starts is mixed into what the sink renders next, as PipeWire does,
        since a rewind rewrites sound its monitor has already passed on, so
        that the recording would lose the start of a chirp that a sound
        card plays whole."""
        socket = os.path.join(self.runtime, "native")
        self._spawn("pulseaudio", [
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
            "--use-pid-file=no", "--log-target=stderr", "--log-level=notice",
            "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
            "-L", f"module-null-sink sink_name={SINK} rate={RATE} norewinds=1"])
        wait_for(self._ready, "PulseAudio's start")

    def _write_wireplumber_config(self):
        """No Bluetooth in WirePlumber: its Bluetooth part starts a logind
        monitor, which fails where systemd has never run (no
        /run/systemd), and WirePlumber then quits, so nothing links a
        stream or sets the default sink."""
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "wireplumber", "bluetooth.lua.d")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "51-bke-no-bluetooth.lua"), "w") as f:
            f.write("bluez_monitor.enabled = false\n")

    def _write_asoundrc(self):
        self.alsa_file = os.path.join(self.folder, "alsa.raw")
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write(f"""pcm.!default {{
  type file
  slave.pcm "bke_pulse"
  file "{self.alsa_file}"
  format "raw"
}}
pcm.bke_pulse {{
  type pulse
}}
ctl.!default {{
  type pulse
}}
""")

    def stream_names(self):
        """The media names of the streams playing on the server's sinks."""
        listing = self._pactl("list", "sink-inputs").stdout.decode(errors="replace")
        return [line.split("=", 1)[1].strip().strip('"') for line in listing.splitlines()
                if line.strip().startswith("media.name =")]

    def server_pids(self):
        return {key: p.pid for key, p in self.processes.items() if p.poll() is None}

    def stop_server(self):
        """Kills the sound server (not the D-Bus bus), as a crash would."""
        for key in ("pipewire-pulse", "wireplumber", "pipewire", "pulseaudio"):
            process = self.processes.get(key)
            if process and process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        for name in ("native", "pipewire-0", "pipewire-0.lock"):
            path = os.path.join(self.runtime, name)
            if os.path.exists(path):
                os.unlink(path)
        shutil.rmtree(os.path.join(self.runtime, "pulse"), ignore_errors=True)

    def close(self):
        self.stop_server()
        for process in self.processes.values():
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for log in self.logs.values():
            log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    # The client's side.

    def client_settings(self, driver):
        """The environment bke needs to sound on this stack through SDL's
        audio driver `driver`."""
        settings = {key: self.env[key] for key in
                    ("XDG_RUNTIME_DIR", "HOME", "PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS")
                    if key in self.env}
        settings["SDL_AUDIODRIVER"] = driver
        return settings

    def record(self):
        return Recorder(self)


class Recorder:
    """The null sink's monitor, mono 16-bit at RATE, read as it comes."""

    CHUNK = 960  # bytes: 10 ms
    # The monitor's latency: low enough to time a sample to a few
    # milliseconds, not below bke's own 512 frames, since PipeWire runs the
    # whole graph at the lowest latency a client asks for (a 5 ms recorder
    # made it run bke in 256-frame cycles, which no desktop of bke's alone
    # does).
    LATENCY_MS = 11

    def __init__(self, stack):
        self.samples = bytearray()
        self.stamps = []  # (monotonic time, samples received by then)
        self.process = subprocess.Popen(
            ["parec", "-d", SINK + ".monitor", "--rate", str(RATE), "--channels", "1",
             "--format", "s16le", "--raw", "--latency-msec", str(self.LATENCY_MS)],
            env=stack.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            preexec_fn=self._sooner)
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        wait_for(lambda: len(self.samples) > RATE // 10, "the recording's start")

    @staticmethod
    def _sooner():
        # The recorder keeps up under load when it may (as root).
        try:
            os.nice(-10)
        except OSError:
            pass

    def _read(self):
        fd = self.process.stdout.fileno()
        while True:
            data = os.read(fd, self.CHUNK)
            if not data:
                return
            now = time.monotonic()
            with self.lock:
                self.samples += data
                self.stamps.append((now, len(self.samples) // 2))

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(timeout=5)
        return self.result()

    def result(self):
        """The samples (-1..1) and the stamps to time them by."""
        with self.lock:
            raw = bytes(self.samples[: len(self.samples) // 2 * 2])
            stamps = list(self.stamps)
        values = memoryview(raw).cast("h")
        return [v / 32768.0 for v in values], Timeline(stamps)


class Timeline:
    """When each sample of a recording reached the recorder: the earliest
    time the chunks that came soon after it allow, as a chunk can arrive
    late but never early. Only chunks near the sample count, so that samples
    the recorder lost under load elsewhere do not shift it."""

    def __init__(self, stamps):
        self.stamps = stamps
        self.counts = [n for _, n in stamps]

    def time_of(self, sample, chunks=40):
        first = bisect.bisect_left(self.counts, sample + 1)
        near = self.stamps[first:first + chunks] or self.stamps[-1:]
        return min(t - (n - sample) / RATE for t, n in near)
