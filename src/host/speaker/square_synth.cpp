#include "host/speaker/square_synth.h"

#include <algorithm>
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

double Fraction(double v) { return v - std::floor(v); }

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

float SquareSynth::Square(const Tone& t, double n) const {
  const double theta = 2.0 * kPi * Fraction(t.phase + (n - t.start) * t.hz / rate_);
  // sin((k + 2) x) = 2 cos(2x) sin(k x) - sin((k - 2) x), over odd k.
  const double s1 = std::sin(theta);
  const double twoCos2 = 2.0 * std::cos(2.0 * theta);
  double previous = -s1, current = s1, sum = s1;
  for (int m = 1; m < t.harmonics; ++m) {
    const double next = twoCos2 * current - previous;
    previous = current;
    current = next;
    sum += current / (2 * m + 1);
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
