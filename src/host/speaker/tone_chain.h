// Which tone follows on from the one before it. PlayTone starts a tone that
// follows its predecessor exactly where that one ends, by adding the same
// doubles, so a host recognises the chain by times that meet to within a
// rounding error and plays the tones back to back.
#pragma once

#include <cmath>

namespace bke {

// Two chained times (host seconds, or sample positions derived from them)
// this close are the same instant.
inline bool SameInstant(double a, double b) { return std::abs(a - b) < 1e-6; }

class ToneChain {
 public:
  // A tone starting at host time `at` follows on from the last one scheduled.
  bool Follows(double at) const { return SameInstant(at, lastEnd_); }
  // A tone was scheduled from host time `at` for `seconds`.
  void Scheduled(double at, double seconds) { lastEnd_ = at + seconds; }
  // The chain is broken (silence, or a tone that was dropped): the next tone
  // starts a new run.
  void Break() { lastEnd_ = -1; }
  bool Running() const { return lastEnd_ >= 0; }
  // Host time at which the last tone scheduled ends; valid while Running.
  double End() const { return lastEnd_; }

 private:
  double lastEnd_ = -1;
};

}  // namespace bke
