#include "host/web/web_speaker.h"

#include <algorithm>
#include <cmath>

#include "host/sdl/square_synth.h"
#include "host/web/web_page.h"

namespace bke {

namespace {

// How far ahead of the audio clock a run of tones starts. It covers the
// time the browser takes to hand a change to its audio thread and the
// lateness of the game's turns, so that a chained tone is scheduled before
// the one before it ends.
constexpr double kLead = 0.04;
// Two host times this close are the same instant (PlayTone chains a tone to
// the end of the one before by adding the same doubles).
constexpr double kSameInstant = 1e-6;

}  // namespace

void WebSpeaker::StartTone(double now, double at, int hz, double seconds) {
  const double audioNow = PageAudioTime();
  if (audioNow < 0) {
    lastEnd_ = -1;
    return;
  }
  double start = std::abs(at - lastEnd_) < kSameInstant ? audioEnd_ : audioNow + kLead + (at - now);
  start = std::max(start, audioNow);  // too late for its time: as soon as possible
  PageTone(start, SpeakerHz(hz), seconds);
  lastEnd_ = at + seconds;
  audioEnd_ = start + seconds;
}

void WebSpeaker::Silence(double at) {
  const double audioNow = PageAudioTime();
  if (audioNow < 0) return;
  const double t = lastEnd_ >= 0 ? audioEnd_ - (lastEnd_ - at) : audioNow;
  PageSilence(std::max(t, audioNow));
  lastEnd_ = -1;
}

}  // namespace bke
