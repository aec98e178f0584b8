#include "host/speaker/tone_schedule.h"

#include <algorithm>

#include "host/speaker/speaker_pitch.h"

namespace bke {

namespace {

// How soon after the caller was held up a tone must start to be taken as
// the one that was held up.
constexpr double kHeldUpSlack = 0.002;

}  // namespace

double ToneSchedule::SampleAt(double hostTime) const {
  return anchorSample_ + (hostTime - anchorTime_) * synth_.SampleRate();
}

void ToneSchedule::Rendering(double hostTime) {
  ticks_[tickCount_ % ticks_.size()] = {hostTime, static_cast<double>(synth_.Position())};
  ++tickCount_;
}

double ToneSchedule::RunStart(double now) const {
  const double rendered = static_cast<double>(synth_.Position());
  // The first run on a new device goes at least this far from where it
  // started: the buffers it fills at once as it starts may have been
  // rendered already, however far ahead the caller hands its tones over.
  const double fromStart = 3 * buffer_ + margin_;
  if (tickCount_ == 0) return rendered + (deviceWaits_ && !placed_ ? firstLead_ : fromStart);
  const double lead = handsAhead_ ? margin_ : buffer_ + margin_;
  // The latest buffers, each carried on to `now` at the sample rate: a
  // buffer asked for late would place the run too early, so the one that
  // places it latest counts. That also covers the burst in which a device
  // fills its buffers as it starts.
  double clock = rendered - synth_.SampleRate();
  const int kept = std::min(tickCount_, static_cast<int>(ticks_.size()));
  for (int i = 0; i < kept; ++i) {
    clock = std::max(clock, ticks_[i].sample + (now - ticks_[i].time) * synth_.SampleRate());
  }
  const double start = std::max(rendered, clock + lead);
  return placed_ ? start : std::max(start, fromStart);
}

bool ToneSchedule::GoesOnAfterHoldUp(double at) const {
  return heldUpTones_ > 0 && chain_.Running() && !chain_.Follows(at) && at > chain_.End() &&
         at <= heldUpUntil_ + kHeldUpSlack;
}

void ToneSchedule::StartTone(double now, double at, int hz, double seconds) {
  if (GoesOnAfterHoldUp(at)) {
    // Held up by us, the caller started afresh: go on where the chain ends.
    anchorTime_ += at - chain_.End();
    chain_.Scheduled(chain_.End(), at - chain_.End());
  }
  if (heldUpTones_ > 0) --heldUpTones_;
  if (chain_.Follows(at)) {
    handsAhead_ = at - now >= buffer_ / synth_.SampleRate();
  } else {
    anchorTime_ = now;
    anchorSample_ = RunStart(now);
    placed_ = true;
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
