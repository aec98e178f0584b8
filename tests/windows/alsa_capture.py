"""What a program sounds through ALSA's default device, into files: a
~/.asoundrc in the run's own home makes the default device ALSA's file
plugin over the null device, behind a plug that converts whatever the
program plays to mono 16-bit at RATE, so that the files are raw samples of
one known form. Each opening of the device writes a file of its own (PATH,
then PATH.0001, PATH.0002, ...: the plugin's way when it is not to
truncate).
"""
import glob
import os

RATE = 48000


class AlsaCapture:
    def __init__(self, home, path):
        self.path = path
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write(f"""pcm.!default {{
  type plug
  slave {{
    pcm "bke_capture"
    format S16_LE
    rate {RATE}
    channels 1
  }}
}}
pcm.bke_capture {{
  type file
  slave.pcm "null"
  file "{path}"
  format "raw"
  truncate false
}}
""")

    def openings(self):
        """The files written so far, one an opening of the device, in order."""
        return sorted(p for p in glob.glob(glob.escape(self.path) + "*")
                      if p == self.path or p[len(self.path):][1:].isdigit())


def read_samples(path):
    """The samples of one opening's file, -1..1."""
    with open(path, "rb") as f:
        raw = f.read()
    raw = raw[:len(raw) // 2 * 2]
    return [v / 32768.0 for v in memoryview(raw).cast("h")]
