"""The sound effects found in a recording, tone by tone.

An effect is 50 tones of one note-timer period each (2048 / 1193180 s, about
1.72 ms; 85.8 ms in all) on the PC speaker's pitches. A recording is cut
into effects at quiet stretches of more than 20 ms; within one, a quiet
stretch is a gap, and each tone's stretch of samples is given a pitch from
its zero crossings.
"""
import math

TIMER_HZ = 1193180.0
TONE_SECONDS = 2048 / TIMER_HZ
TONES = 50
EFFECT_SECONDS = TONES * TONE_SECONDS
QUIET = 0.03  # below this a sample is quiet (bke at volume 100 peaks near 0.5)
SPLIT_SECONDS = 0.020  # a longer quiet stretch ends an effect
PITCH_TOLERANCE = 0.03


def speaker_hz(hz):
    return TIMER_HZ / max(1, int(TIMER_HZ) // max(1, hz))


def effect_pitches(effect):
    """The pitches the speaker sounds for the effect's 50 tones."""
    def frequency(i):
        if effect == 1:
            return 500.0 + 10.0 * i
        if effect == 5:
            return math.pow(5000.0 / math.sqrt(i), 1.1)
        if effect == 6:
            return math.pow(500.0, 1.0 + i / 100.0)
        raise ValueError(effect)
    return [speaker_hz(round(frequency(i))) for i in range(1, TONES + 1)]


class Effect:
    def __init__(self, start, end, gaps, pitches, rate, expected):
        self.start, self.end, self.rate = start, end, rate
        self.gaps = gaps  # quiet stretches inside, in samples
        self.pitches = pitches  # the pitch measured in each tone's stretch (0: none)
        self.tones_found = sum(1 for got, want in zip(pitches, expected)
                               if got and abs(got - want) <= PITCH_TOLERANCE * want)

    @property
    def seconds(self):
        return (self.end - self.start) / self.rate

    @property
    def longest_gap_ms(self):
        return max(self.gaps, default=0) / self.rate * 1000

    def whole(self, max_gap_ms=1.0):
        return (self.tones_found == TONES and self.longest_gap_ms <= max_gap_ms and
                abs(self.seconds - EFFECT_SECONDS) < 0.001)

    def describe(self):
        return (f"{self.tones_found} tones, {self.seconds * 1000:.2f} ms, longest gap "
                f"{self.longest_gap_ms:.2f} ms")


def _crossings(samples, begin, end):
    """Where the signal crosses zero in [begin, end), to a fraction of a
    sample."""
    found = []
    for n in range(max(begin, 1), end):
        a, b = samples[n - 1], samples[n]
        if (a < 0 <= b) or (a >= 0 > b):
            found.append(n - 1 + a / (a - b) if a != b else n)
    return found


def _pitch(samples, begin, end, rate):
    found = _crossings(samples, begin, end)
    if len(found) < 3:
        return 0.0
    return (len(found) - 1) / (2 * (found[-1] - found[0]) / rate)


def find_effects(samples, rate, effect=5):
    """The effects in `samples`, in order."""
    expected = effect_pitches(effect)
    tone = TONE_SECONDS * rate
    split = int(SPLIT_SECONDS * rate)
    min_quiet = 3  # the quiet samples a zero crossing passes are fewer
    effects, n, count = [], 0, len(samples)
    while n < count:
        if abs(samples[n]) < QUIET:
            n += 1
            continue
        start, last, quiet = n, n, []
        n += 1
        while n < count and n - last <= split:
            if abs(samples[n]) >= QUIET:
                if n - last - 1 >= min_quiet:
                    quiet.append((last + 1, n - last - 1))
                last = n
            n += 1
        crossings = _crossings(samples, start, last + 1)

        def half_period(at):
            k = min(TONES - 1, max(0, int((at - start) / tone)))
            return rate / (2 * expected[k])
        # After the last tone the DC blocker lets the signal fall slowly,
        # without a crossing: the effect ends half a period after its last.
        end = last + 1
        if crossings:
            end = min(end, int(crossings[-1] + half_period(crossings[-1])) + 2)
        # A stretch the synthesizer left silent decays the same way: no
        # crossing for longer than the tones there allow.
        gaps = [length for at, length in quiet if at < end]
        for a, b in zip(crossings, crossings[1:]):
            allowed = 1.5 * max(half_period(a), half_period(b)) + 2
            if b - a > allowed:
                gaps.append(b - a - half_period(a))
        pitches = [_pitch(samples, int(start + k * tone), int(start + (k + 1) * tone), rate)
                   for k in range(TONES)]
        effects.append(Effect(start, end, gaps, pitches, rate, expected))
    return effects
