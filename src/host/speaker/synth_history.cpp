#include "host/speaker/synth_history.h"

#include <algorithm>
#include <array>

namespace bke {

void SynthHistory::Keep(const SquareSynth& synth) {
  if (copies_.size() < kKept) {
    copies_.push_back(synth);
  } else {
    copies_[next_] = synth;
  }
  next_ = (next_ + 1) % kKept;
  count_ = std::min(count_ + 1, kKept);
}

bool SynthHistory::RollBack(SquareSynth& synth, int64_t from) {
  // The latest copy at or before `from`, else the earliest after it: the
  // copies go back in time from the latest.
  const SquareSynth* best = nullptr;
  for (int i = 0; i < count_; ++i) {
    const SquareSynth& copy = copies_[(next_ - 1 - i + kKept) % kKept];
    if (copy.Position() >= synth.Position()) continue;
    best = &copy;
    if (copy.Position() <= from) break;
  }
  if (!best) return false;
  const float level = synth.Level();
  synth = *best;
  synth.SetLevel(level);  // the level may have changed since, as a mute does
  // From the copy on to `from`: the same samples as were rendered then.
  std::array<float, 256> discard;
  while (synth.Position() < from) {
    const int64_t left = from - synth.Position();
    synth.Render(discard.data(), static_cast<int>(std::min<int64_t>(left, discard.size())));
  }
  count_ = 0;
  return true;
}

}  // namespace bke
