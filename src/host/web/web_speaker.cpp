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
// How long after its host time a kept tone is handed over at the latest:
// the most the game's thread may take to come back to the host, a small
// part of the lead.
constexpr double kKeptAtMost = 0.005;

}  // namespace

void WebSpeaker::StartTone(double now, double at, int hz, double seconds) {
  if (chain_.Follows(at)) {
    // Its start is known without the audio clock: where the last one ends.
    if (kept_.empty()) firstKeptAt_ = at;
    kept_.insert(kept_.end(), {audioEnd_, SpeakerHz(hz), seconds});
    chain_.Scheduled(at, seconds);
    audioEnd_ += seconds;
    return;
  }
  HandOver();
  const double audioNow = PageAudioTime();
  if (audioNow < 0) {
    chain_.Break();
    return;
  }
  // While the page's sound device rests its clock stands still: the tone
  // then starts as much later as the device takes to wake, and the tones
  // chained to it keep the whole lead.
  const double start = std::max(audioNow + kLead + (at - now), audioNow);  // late: at once
  const double tone[3] = {start, SpeakerHz(hz), seconds};
  PageTones(tone, 1);
  chain_.Scheduled(at, seconds);
  audioEnd_ = start + seconds;
}

void WebSpeaker::HandOver() {
  if (kept_.empty()) return;
  const double audioNow = PageAudioTime();
  if (audioNow < 0) {
    chain_.Break();  // the sound was turned off meanwhile
  } else {
    // A tone whose start has passed (the game's thread was held up) sounds
    // at once, and the rest of the run after it.
    double earliest = audioNow;
    for (std::size_t i = 0; i < kept_.size(); i += 3) {
      kept_[i] = std::max(kept_[i], earliest);
      earliest = kept_[i] + kept_[i + 2];
    }
    audioEnd_ = earliest;
    PageTones(kept_.data(), static_cast<int>(kept_.size() / 3));
  }
  kept_.clear();
}

bool WebSpeaker::HandOverDue(double now) const {
  return !kept_.empty() && now > firstKeptAt_ + kKeptAtMost;
}

void WebSpeaker::Silence(double at) {
  HandOver();
  const double audioNow = PageAudioTime();
  if (audioNow < 0) return;
  const double t = chain_.Running() ? audioEnd_ - (chain_.End() - at) : audioNow;
  PageSilence(std::max(t, audioNow));
  chain_.Break();
}

}  // namespace bke
