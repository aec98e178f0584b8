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
  while (!tones_.empty() && tones_.back().start >= at) tones_.pop_back();
  if (!tones_.empty() && tones_.back().end > at) tones_.back().end = at;
}

double SquareSynth::Play(double start, double hz, double length) {
  start = std::max(start, static_cast<double>(position_));
  CutFrom(start);
  Tone t{start, start + std::max(0.0, length), hz, 0.0, 0};
  t.stepCos = std::cos(2.0 * kPi * hz / rate_);
  t.stepSin = std::sin(2.0 * kPi * hz / rate_);
  t.serial = ++lastSerial_;
  const Tone* before = !tones_.empty() ? &tones_.back() : anyFinished_ ? &finished_ : nullptr;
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

float SquareSynth::Square(const Tone& t, double n) {
  // The fundamental's sine and cosine, turned on by one sample's angle from
  // the sample before; worked out afresh at the start of a tone and every
  // kPhasorRun samples, so that rounding cannot gather.
  if (phasorTone_ != t.serial || phasorLeft_ == 0) {
    const double theta = 2.0 * kPi * Fraction(t.phase + (n - t.start) * t.hz / rate_);
    phasorCos_ = std::cos(theta);
    phasorSin_ = std::sin(theta);
    phasorTone_ = t.serial;
    phasorLeft_ = kPhasorRun;
  } else {
    const double c = phasorCos_ * t.stepCos - phasorSin_ * t.stepSin;
    phasorSin_ = phasorSin_ * t.stepCos + phasorCos_ * t.stepSin;
    phasorCos_ = c;
  }
  --phasorLeft_;
  // sin((k + 2) x) = 2 cos(2x) sin(k x) - sin((k - 2) x), over odd k.
  const double s1 = phasorSin_;
  const double twoCos2 = 4.0 * phasorCos_ * phasorCos_ - 2.0;
  const double* reciprocal = OddReciprocals().data();
  double previous = -s1, current = s1, sum = s1;
  for (int m = 1; m < t.harmonics; ++m) {
    const double next = twoCos2 * current - previous;
    previous = current;
    current = next;
    sum += current * reciprocal[m];
  }
  return static_cast<float>(4.0 / kPi * sum);
}

void SquareSynth::Render(float* out, int count) {
  for (int i = 0; i < count; ++i, ++position_) {
    const double n = static_cast<double>(position_);
    while (!tones_.empty() && tones_.front().end <= n) {
      finished_ = tones_.front();
      anyFinished_ = true;
      tones_.pop_front();
    }
    double x = 0;
    if (!tones_.empty() && tones_.front().start <= n) x = level_ * Square(tones_.front(), n);
    double y = x - xPrev_ + blockR_ * yPrev_;
    if (std::abs(y) < 1e-20) y = 0;  // no denormals while the filter dies away
    xPrev_ = x;
    yPrev_ = y;
    out[i] = static_cast<float>(std::clamp(y, -1.0, 1.0));
  }
}

}  // namespace bke
