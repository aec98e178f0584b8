// The host's tone schedule, in host seconds, turned into the synthesizer's
// sample positions. Free of SDL so that the timing is tested on its own;
// the SDL speaker calls it with the audio device locked.
#pragma once

#include "host/common/square_synth.h"
#include "host/common/tone_chain.h"

namespace bke {

class ToneSchedule {
 public:
  // `lead`: how many samples ahead of those rendered so far a new run of
  // tones starts, so that the tones chained to it are scheduled before the
  // device asks for them (at least one device buffer, better two).
  ToneSchedule(SquareSynth& synth, double lead) : synth_(synth), lead_(lead) {}

  // A tone of `hz` from host time `at` for `seconds`, scheduled at host time
  // `now`. A tone that starts where the last one ends follows it sample
  // for sample; any other starts a new run.
  void StartTone(double now, double at, int hz, double seconds);
  // Silence from host time `at`.
  void Silence(double at);
  // Samples still to be rendered before what is scheduled has ended
  // (negative once it has).
  double SamplesLeft() const { return endSample_ - static_cast<double>(synth_.Position()); }

 private:
  double SampleAt(double hostTime) const;

  SquareSynth& synth_;
  double lead_;
  // Host time `anchorTime_` is sample position `anchorSample_`; set at the
  // first tone of each run, so the device's clock cannot drift away from
  // the host's over a session.
  double anchorTime_ = 0, anchorSample_ = 0;
  ToneChain chain_;
  double endSample_ = -1e18;  // where the last sound scheduled ends
};

}  // namespace bke
