#include "host/sdl/tone_schedule.h"

#include <cmath>

namespace bke {

namespace {

// Two host times this close are the same instant (PlayTone chains a tone to
// the end of the one before by adding the same doubles).
constexpr double kSameInstant = 1e-6;

}  // namespace

double ToneSchedule::SampleAt(double hostTime) const {
  return anchorSample_ + (hostTime - anchorTime_) * synth_.SampleRate();
}

void ToneSchedule::StartTone(double now, double at, int hz, double seconds) {
  if (std::abs(at - lastEnd_) >= kSameInstant) {
    anchorTime_ = now;
    anchorSample_ = static_cast<double>(synth_.Position()) + lead_;
  }
  const double start = SampleAt(at);
  const double used = synth_.Play(start, SpeakerHz(hz), seconds * synth_.SampleRate());
  // A start that had already been rendered moved the tone; the tones
  // chained to it move with it.
  anchorSample_ += used - start;
  lastEnd_ = at + seconds;
}

void ToneSchedule::Silence(double at) {
  synth_.Silence(SampleAt(at));
  lastEnd_ = -1;
}

}  // namespace bke
