#include "host/speaker/square_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/speaker/tone_chain.h"

namespace bke {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Harmonics stop below 90% of the Nyquist frequency, where every output
// stage still passes them unharmed.
constexpr double kCutOff = 0.45;
constexpr int kMaxHarmonics = 2048;
// The DC blocker's corner, far below the lowest tone (37 Hz).
constexpr double kBlockHz = 10.0;
// Samples between two exact reckonings of a tone's phase.
constexpr int kPhasorRun = 64;

double Fraction(double v) { return v - std::floor(v); }

// 1 / k for the odd harmonics k = 2m + 1: the sum below multiplies by them,
// since a division in its loop, run for every harmonic of every sample, is
// most of what the synthesis costs.
const std::array<double, kMaxHarmonics>& OddReciprocals() {
  static const std::array<double, kMaxHarmonics> table = [] {
    std::array<double, kMaxHarmonics> r{};
    for (int m = 0; m < kMaxHarmonics; ++m) r[m] = 1.0 / (2 * m + 1);
    return r;
  }();
  return table;
}

}  // namespace

SquareSynth::SquareSynth(int sampleRate)
    : rate_(sampleRate), blockR_(1.0 - 2.0 * kPi * kBlockHz / sampleRate) {}

void SquareSynth::CutFrom(double at) {
  while (AnyToCome() && tones_.back().start >= at) tones_.pop_back();
  if (AnyToCome() && tones_.back().end > at) tones_.back().end = at;
}

void SquareSynth::Finish(double n) {
  // How many finished tones are kept before they are dropped: an erase moves
  // every tone still to come.
  constexpr std::size_t kFinishedKept = 16;
  while (AnyToCome() && tones_[first_].end <= n) {
    finished_ = tones_[first_++];
    anyFinished_ = true;
  }
  if (!AnyToCome()) {
    tones_.clear();
    first_ = 0;
  } else if (first_ >= kFinishedKept) {
    tones_.erase(tones_.begin(), tones_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
}

double SquareSynth::Play(double start, double hz, double length) {
  start = std::max(start, static_cast<double>(position_));
  CutFrom(start);
  Tone t{start, start + std::max(0.0, length), hz, 0.0, 0};
  t.stepCos = std::cos(2.0 * kPi * hz / rate_);
  t.stepSin = std::sin(2.0 * kPi * hz / rate_);
  t.serial = ++lastSerial_;
  const Tone* before = AnyToCome() ? &tones_.back() : anyFinished_ ? &finished_ : nullptr;
  if (before && SameInstant(before->end, start)) {
    t.phase = Fraction(before->phase + (before->end - before->start) * before->hz / rate_);
  }
  // A square wave is the sum of its odd harmonics k with amplitude 1/k;
  // those at or above the cut-off would fold back below it.
  const double limit = kCutOff * rate_;
  while (t.harmonics < kMaxHarmonics && (2 * t.harmonics + 1) * hz < limit) ++t.harmonics;
  tones_.push_back(t);
  return start;
}

void SquareSynth::Silence(double at) { CutFrom(std::max(at, static_cast<double>(position_))); }

namespace {

// The square's value at four samples from its fundamental's sine and
// cosine: the sum of its odd harmonics, by
// sin((k + 2) x) = 2 cos(2x) sin(k x) - sin((k - 2) x).
// The four sums go side by side, in registers: each step of a sum waits for
// the one before, so four at once keep the processor busy.
void Squares4(const double* sine, const double* cosine, int harmonics, float* out) {
  const double* reciprocal = OddReciprocals().data();
  double twoCos2x[4], before[4], current[4], sum[4];
  for (int j = 0; j < 4; ++j) {
    twoCos2x[j] = 4.0 * cosine[j] * cosine[j] - 2.0;
    before[j] = -sine[j];
    current[j] = sine[j];
    sum[j] = sine[j];
  }
  for (int m = 1; m < harmonics; ++m) {
    const double r = reciprocal[m];
    for (int j = 0; j < 4; ++j) {
      const double next = twoCos2x[j] * current[j] - before[j];
      before[j] = current[j];
      current[j] = next;
      sum[j] += next * r;
    }
  }
  for (int j = 0; j < 4; ++j) out[j] = static_cast<float>(4.0 / kPi * sum[j]);
}

// One sample through the DC blocker: y = x - x' + R y'.
float Block(double x, double r, double& xPrev, double& yPrev) {
  double y = x - xPrev + r * yPrev;
  if (std::abs(y) < 1e-20) y = 0;  // no denormals while the filter dies away
  xPrev = x;
  yPrev = y;
  return static_cast<float>(std::clamp(y, -1.0, 1.0));
}

}  // namespace

void SquareSynth::RenderTone(const Tone& t, float* out, int count) {
  // The phasor and the DC blocker in locals for the stretch, stored back
  // after it.
  uint64_t phasorTone = phasorTone_;
  double phasorCos = phasorCos_, phasorSin = phasorSin_;
  int phasorLeft = phasorLeft_;
  double xPrev = xPrev_, yPrev = yPrev_;
  constexpr int kLanes = 4;
  double sine[kLanes], cosine[kLanes];
  float value[kLanes];
  int i = 0;
  while (i < count) {
    const int lanes = std::min(count - i, kLanes);
    for (int j = 0; j < lanes; ++j) {
      // The fundamental's sine and cosine, turned on by one sample's angle
      // from the sample before; worked out afresh at the start of a tone
      // and every kPhasorRun samples, so that rounding cannot gather.
      if (phasorTone != t.serial || phasorLeft == 0) {
        const double n = static_cast<double>(position_ + i + j);
        const double theta = 2.0 * kPi * Fraction(t.phase + (n - t.start) * t.hz / rate_);
        phasorCos = std::cos(theta);
        phasorSin = std::sin(theta);
        phasorTone = t.serial;
        phasorLeft = kPhasorRun;
      } else {
        const double c = phasorCos * t.stepCos - phasorSin * t.stepSin;
        phasorSin = phasorSin * t.stepCos + phasorCos * t.stepSin;
        phasorCos = c;
      }
      --phasorLeft;
      sine[j] = phasorSin;
      cosine[j] = phasorCos;
    }
    // At a stretch's end the lanes left over repeat the last sample, and
    // their values are not used.
    for (int j = lanes; j < kLanes; ++j) {
      sine[j] = sine[lanes - 1];
      cosine[j] = cosine[lanes - 1];
    }
    Squares4(sine, cosine, t.harmonics, value);
    for (int j = 0; j < lanes; ++j) out[i + j] = Block(level_ * value[j], blockR_, xPrev, yPrev);
    i += lanes;
  }
  phasorTone_ = phasorTone;
  phasorCos_ = phasorCos;
  phasorSin_ = phasorSin;
  phasorLeft_ = phasorLeft;
  xPrev_ = xPrev;
  yPrev_ = yPrev;
}

void SquareSynth::Render(float* out, int count) {
  // A stretch at a time: one tone to its end, or silence to the next tone.
  int i = 0;
  while (i < count) {
    const double n = static_cast<double>(position_);
    Finish(n);
    int run = 0;
    if (AnyToCome() && tones_[first_].start <= n) {
      const Tone& t = tones_[first_];
      while (i + run < count && static_cast<double>(position_ + run) < t.end) ++run;
      RenderTone(t, out + i, run);
    } else {
      const double until = AnyToCome() ? tones_[first_].start : HUGE_VAL;
      while (i + run < count && static_cast<double>(position_ + run) < until) {
        out[i + run++] = Block(0, blockR_, xPrev_, yPrev_);
      }
    }
    i += run;
    position_ += run;
  }
}

}  // namespace bke
