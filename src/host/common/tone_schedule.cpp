#include "host/common/tone_schedule.h"

#include <algorithm>

#include "host/common/speaker_pitch.h"

namespace bke {

double ToneSchedule::SampleAt(double hostTime) const {
  return anchorSample_ + (hostTime - anchorTime_) * synth_.SampleRate();
}

void ToneSchedule::StartTone(double now, double at, int hz, double seconds) {
  if (!chain_.Follows(at)) {
    anchorTime_ = now;
    anchorSample_ = static_cast<double>(synth_.Position()) + lead_;
  }
  const double start = SampleAt(at);
  const double used = synth_.Play(start, SpeakerHz(hz), seconds * synth_.SampleRate());
  // A start that had already been rendered moved the tone; the tones
  // chained to it move with it.
  anchorSample_ += used - start;
  chain_.Scheduled(at, seconds);
  endSample_ = used + seconds * synth_.SampleRate();
}

void ToneSchedule::Silence(double at) {
  synth_.Silence(SampleAt(at));
  endSample_ = std::min(endSample_, SampleAt(at));
  chain_.Break();
}

}  // namespace bke
