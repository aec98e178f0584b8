#include "host/speaker/square_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/speaker/speaker_pitch.h"

namespace bke {
namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;
// One period of the note timer that counts a tone's length, in samples.
constexpr double kNotePeriod = 2048.0 / 1193180.0 * kRate;

std::vector<float> Render(SquareSynth& synth, int count) {
  std::vector<float> out(count);
  synth.Render(out.data(), count);
  return out;
}

// Rising zero crossings per second over [from, to).
double MeasuredHz(const std::vector<float>& s, size_t from, size_t to) {
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  return (crossings - 1) * static_cast<double>(kRate) / static_cast<double>(last - first);
}

// Magnitude of the component at `hz`, Hann-windowed, relative units.
double Magnitude(const std::vector<float>& s, size_t from, size_t n, double hz) {
  double re = 0, im = 0;
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / n);
    const double a = 2 * kPi * hz * i / kRate;
    re += w * s[from + i] * std::cos(a);
    im += w * s[from + i] * std::sin(a);
  }
  return std::hypot(re, im);
}

// Index of the first and one past the last sample louder than `threshold`.
std::pair<size_t, size_t> Extent(const std::vector<float>& s, float threshold) {
  size_t first = s.size(), end = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) > threshold) {
      first = std::min(first, i);
      end = i + 1;
    }
  }
  return {first, end};
}

TEST(SpeakerHz, IsTheTimerClockOverTheWholeDivisor) {
  EXPECT_DOUBLE_EQ(SpeakerHz(1000), 1193180.0 / 1193);
  EXPECT_DOUBLE_EQ(SpeakerHz(510), 1193180.0 / 2339);
  EXPECT_DOUBLE_EQ(SpeakerHz(5467), 1193180.0 / 218);
  EXPECT_DOUBLE_EQ(SpeakerHz(11718), 1193180.0 / 101);  // 11813.7 Hz, above the asked pitch
}

TEST(SquareSynth, SoundsThePitchWithinOnePercent) {
  for (int hz : {37, 510, 1000, 5467, 11718}) {
    SquareSynth synth(kRate);
    const double expected = SpeakerHz(hz);
    synth.Play(0, expected, kRate);
    const std::vector<float> s = Render(synth, kRate);
    EXPECT_NEAR(MeasuredHz(s, 100, s.size()), expected, expected / 100) << hz;
  }
}

TEST(SquareSynth, AHighToneHasNoAliasBelowIt) {
  // An 11.8 kHz square sampled naively at 48 kHz folds its 5th and 9th
  // harmonics to 10.6 and 9.5 kHz; band-limited, nothing is left there.
  SquareSynth synth(kRate);
  const double f = SpeakerHz(11718);
  synth.Play(0, f, kRate);
  const std::vector<float> s = Render(synth, kRate);
  // A short window, so that the search steps never fall between its peaks.
  const size_t n = 2048;
  const double fundamental = Magnitude(s, 4000, n, f);
  double strongest = 0;
  for (double hz = 200; hz <= 10000; hz += 20)
    strongest = std::max(strongest, Magnitude(s, 4000, n, hz));
  EXPECT_LT(strongest, fundamental * 1e-3);  // below -60 dB
}

TEST(SquareSynth, ALowToneKeepsItsOddHarmonics) {
  SquareSynth synth(kRate);
  const double f = SpeakerHz(1000);
  synth.Play(0, f, kRate);
  const std::vector<float> s = Render(synth, kRate);
  const size_t n = 32768;
  const double first = Magnitude(s, 4000, n, f);
  EXPECT_NEAR(Magnitude(s, 4000, n, 3 * f) / first, 1.0 / 3, 0.01);
  EXPECT_NEAR(Magnitude(s, 4000, n, 5 * f) / first, 1.0 / 5, 0.01);
  EXPECT_LT(Magnitude(s, 4000, n, 2 * f) / first, 1e-3);  // no even harmonics
}

TEST(SquareSynth, PlaysAToneForItsLengthFromItsStart) {
  SquareSynth synth(kRate);
  synth.SetLevel(0.5f);
  synth.Play(1000.4, SpeakerHz(1000), 4800.2);  // 0.1 s
  const std::vector<float> s = Render(synth, 12000);
  const auto [first, end] = Extent(s, 0.05f);
  EXPECT_NEAR(static_cast<double>(first), 1001, 1);  // the first sample at or after 1000.4
  EXPECT_NEAR(static_cast<double>(end), 5801, 2);    // up to 5800.6
  EXPECT_EQ(synth.Position(), 12000);
}

TEST(SquareSynth, EachSampleIsTheSumOfTheHarmonicsWorkedOutAlone) {
  // The synthesis turns the fundamental on from sample to sample and sums
  // the harmonics by a recurrence; over a second and across buffers of any
  // size it stays the square's band-limited sum, each harmonic reckoned
  // from its own sine. The DC blocker is set aside by a comparison of
  // differences, which the blocker leaves almost alone.
  for (const int asked : {37, 510, 5467}) {
    const double f = SpeakerHz(asked);
    SquareSynth synth(kRate);
    synth.SetLevel(0.5f);
    synth.Play(0.25, f, kRate);
    std::vector<float> s;
    for (const int size : {1, 7, 64, 511, 4096, 43417}) {
      const std::vector<float> part = Render(synth, size);
      s.insert(s.end(), part.begin(), part.end());
    }
    int harmonics = 0;
    while ((2 * harmonics + 1) * f < 0.45 * kRate) ++harmonics;
    auto exact = [&](int n) {
      const double theta = 2 * kPi * (n - 0.25) * f / kRate;
      double sum = 0;
      for (int m = 0; m < harmonics; ++m) sum += std::sin((2 * m + 1) * theta) / (2 * m + 1);
      return 0.5 * 4 / kPi * sum;
    };
    double worst = 0;
    for (int n = 2; n < kRate; n += 97) {
      worst = std::max(worst, std::abs((s[n] - s[n - 1]) - (exact(n) - exact(n - 1))));
    }
    EXPECT_LT(worst, 2e-3) << asked << " Hz";
  }
}

TEST(SquareSynth, TheSamplesAreTheSameBitForBitInBuffersOfAnySize) {
  // Samples are worked out several side by side within a tone and one by
  // one at its edges: a run of tones that follow on, a low one among them,
  // a pause and a tone cut short by a silence, rendered whole and in
  // buffers of uneven sizes.
  auto schedule = [](SquareSynth& synth) {
    double at = 10.3;
    for (int i = 0; i < 50; ++i) {
      at = synth.Play(at, SpeakerHz(i == 20 ? 37 : 400 + 97 * i), 82.37) + 82.37;
    }
    synth.Play(at + 500.5, SpeakerHz(1000), 3000);
    synth.Silence(at + 2000.2);
  };
  SquareSynth whole(kRate), parts(kRate);
  schedule(whole);
  schedule(parts);
  const std::vector<float> expected = Render(whole, 9000);
  std::vector<float> got;
  for (int size = 1; got.size() < expected.size(); size = size % 9 + 1) {
    const std::vector<float> part = Render(parts, std::min<int>(size, 9000 - got.size()));
    got.insert(got.end(), part.begin(), part.end());
  }
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0);
}

TEST(SquareSynth, ARunOfTonesCarriesItsFractionsAndDoesNotDrift) {
  // 50 tones of one note-timer period (82.37 samples each) back to back end
  // after 50 periods, not after 50 rounded ones.
  SquareSynth synth(kRate);
  synth.SetLevel(0.5f);
  double at = 300;
  for (int i = 1; i <= 50; ++i) {
    const double used = synth.Play(at, SpeakerHz(500 + 10 * i), kNotePeriod);
    EXPECT_DOUBLE_EQ(used, at);
    at += kNotePeriod;
  }
  const std::vector<float> s = Render(synth, 6000);
  const auto [first, end] = Extent(s, 0.05f);
  EXPECT_NEAR(static_cast<double>(first), 300, 1);
  EXPECT_NEAR(static_cast<double>(end), 300 + 50 * kNotePeriod, 2);
  // Back to back: no silent stretch inside the run.
  size_t quiet = 0, longestQuiet = 0;
  for (size_t i = first; i < end; ++i) {
    quiet = std::abs(s[i]) < 0.05f ? quiet + 1 : 0;
    longestQuiet = std::max(longestQuiet, quiet);
  }
  EXPECT_LE(longestQuiet, 3u);
}

TEST(SquareSynth, AStartAlreadyRenderedBecomesTheNextSample) {
  SquareSynth synth(kRate);
  Render(synth, 500);
  EXPECT_DOUBLE_EQ(synth.Play(100, SpeakerHz(1000), 1000), 500);
  const std::vector<float> s = Render(synth, 2000);
  const auto [first, end] = Extent(s, 0.02f);
  EXPECT_LE(first, 2u);
  EXPECT_NEAR(static_cast<double>(end), 1000, 2);  // the whole length, moved
}

TEST(SquareSynth, SilenceStopsTheToneFromItsTime) {
  SquareSynth synth(kRate);
  synth.Play(0, SpeakerHz(1000), kRate);
  synth.Silence(2400);
  const std::vector<float> s = Render(synth, 4800);
  EXPECT_NEAR(static_cast<double>(Extent(s, 0.02f).second), 2400, 2);
}

TEST(SquareSynth, ALaterToneReplacesWhatWasScheduledFromItsStart) {
  SquareSynth synth(kRate);
  synth.Play(0, SpeakerHz(1000), kRate);
  synth.Play(2400, SpeakerHz(5467), 2400);
  const std::vector<float> s = Render(synth, 9600);
  EXPECT_NEAR(MeasuredHz(s, 100, 2300), SpeakerHz(1000), 10);
  EXPECT_NEAR(MeasuredHz(s, 2500, 4700), SpeakerHz(5467), 55);
  EXPECT_NEAR(static_cast<double>(Extent(s, 0.02f).second), 4800, 2);
}

TEST(SquareSynth, LevelScalesTheWaveAndHasNoDc) {
  SquareSynth loud(kRate), quiet(kRate);
  loud.SetLevel(0.5f);
  quiet.SetLevel(0.0f);
  loud.Play(0, SpeakerHz(510), kRate);
  quiet.Play(0, SpeakerHz(510), kRate);
  const std::vector<float> s = Render(loud, kRate);
  const std::vector<float> q = Render(quiet, kRate);
  // The square's plateau: the sample a quarter period into the second half-wave.
  float peak = 0;
  double sum = 0;
  for (size_t i = 24000; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(s[i]));
    sum += s[i];
  }
  EXPECT_GT(peak, 0.45f);
  EXPECT_LT(peak, 0.65f);  // the plateau plus the ripple of a band-limited edge
  EXPECT_LT(std::abs(sum / 24000), 1e-3);
  EXPECT_EQ(Extent(q, 0.0f).second, 0u);
}

}  // namespace
}  // namespace bke
