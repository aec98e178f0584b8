// The synthesizer as it stood at the start of its latest buffers, so that
// sound already handed to a device but not yet played can be rendered
// again with a new run of tones in it: a sound server lets queued samples
// be written over, and a run then starts near what is heard instead of
// after all that is queued.
#pragma once

#include <cstdint>
#include <vector>

#include "host/speaker/square_synth.h"

namespace bke {

class SynthHistory {
 public:
  // The synthesizer is about to render its next buffer.
  void Keep(const SquareSynth& synth);
  // What the synthesizer sounds was changed (a tone, a silence): the copies
  // kept so far would render without the change, so none of them is used.
  void Changed() { count_ = 0; }
  // Takes `synth` back to sample position `from`, or to the earliest
  // position after it that a copy allows, re-rendering nothing it has not
  // rendered the same way before. False when it cannot go back at all.
  bool RollBack(SquareSynth& synth, int64_t from);

 private:
  static constexpr int kKept = 16;
  std::vector<SquareSynth> copies_;  // a ring, the next to be replaced at next_
  int next_ = 0, count_ = 0;
};

}  // namespace bke
