#include "host/desktop/speaker_control.h"

#include <algorithm>

#include "host/desktop/host_settings.h"

namespace bke {

namespace {

// The level at full volume: a full-scale square is far too loud.
constexpr float kFullLevel = 0.5f;
constexpr int kDefaultVolume = HostSettings{}.volume;

}  // namespace

SpeakerControl::SpeakerControl(int volume)
    : level_(kFullLevel * static_cast<float>(volume > 0 ? volume : kDefaultVolume) / 100.0f),
      muted_(volume <= 0) {}

bool SpeakerControl::ShouldOpen(double now) const {
  return !open_ && !muted_ && (!failed_ || now >= retryAt_);
}

std::string SpeakerControl::Opened(double now) {
  open_ = true;
  lastInput_ = now;  // open for a while even with nothing to sound
  const bool wasFailed = failed_;
  failed_ = false;
  return wasFailed ? "bke: the sound is back" : "";
}

std::string SpeakerControl::Failed(double now, const std::string& why) {
  open_ = false;
  retryAt_ = now + kRetryAfter;
  if (failed_) return "";
  failed_ = true;
  return "bke: no sound: " + why;
}

void SpeakerControl::Sounded(double end) { lastSound_ = std::max(lastSound_, end); }

void SpeakerControl::SetMuted(bool muted) {
  muted_ = muted;
  if (!muted_ && failed_) retryAt_ = -1;
}

}  // namespace bke
