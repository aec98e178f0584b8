#include "host/web/web_speaker.h"

#include <algorithm>

#include "host/speaker/speaker_pitch.h"
#include "host/web/web_page.h"

namespace bke {

namespace {

// How far ahead of the audio clock a run of tones starts. It covers the
// time the browser takes to hand a change to its audio thread and the
// lateness of the game's turns, so that a chained tone is scheduled before
// the one before it ends.
constexpr double kLead = 0.04;

}  // namespace

void WebSpeaker::StartTone(double now, double at, int hz, double seconds) {
  const double audioNow = PageAudioTime();
  if (audioNow < 0) {
    chain_.Break();
    return;
  }
  // While the page's sound device rests its clock stands still: the tone
  // then starts as much later as the device takes to wake, and the tones
  // chained to it keep the whole lead.
  double start = chain_.Follows(at) ? audioEnd_ : audioNow + kLead + (at - now);
  start = std::max(start, audioNow);  // too late for its time: as soon as possible
  PageTone(start, SpeakerHz(hz), seconds);
  chain_.Scheduled(at, seconds);
  audioEnd_ = start + seconds;
}

void WebSpeaker::Silence(double at) {
  const double audioNow = PageAudioTime();
  if (audioNow < 0) return;
  const double t = chain_.Running() ? audioEnd_ - (chain_.End() - at) : audioNow;
  PageSilence(std::max(t, audioNow));
  chain_.Break();
}

}  // namespace bke
