// The PC speaker on the SDL audio device.
//
// SDL's audio thread wakes for every buffer, even while the device is
// paused, so the device is open only while there is something to sound: it
// opens for the first tone after a silence and closes once the speaker has
// been silent for a while. Opening it takes a few milliseconds, well within
// the lead with which a new run of tones is scheduled, so the first tone of
// a run still starts on time and the tones chained to it sample-exact.
#pragma once

#include <SDL_audio.h>

#include <functional>
#include <limits>
#include <memory>

#include "host/common/square_synth.h"
#include "host/common/tone_schedule.h"

namespace bke {

class SdlSpeaker {
 public:
  // Opens no device yet. Without one the speaker stays silent, never
  // failing. `now` is the host's clock.
  SdlSpeaker(int volume, std::function<double()> now);
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  bool HasDevice() const { return device_ != 0; }
  void StartTone(double at, int hz, double seconds);
  void Silence(double at);
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

  // When the device is due to be closed (+infinity while it is closed):
  // the host wakes for it even when it has no other reason to.
  double HousekeepingDueAt() const {
    return device_ ? lastSound_ + kCloseAfter : std::numeric_limits<double>::infinity();
  }
  // Closes the device once it is due.
  void Housekeep(double now);

  // How long the device stays open after the last sound: longer than the
  // game's pauses between the sounds of one screen (the coin toss and the
  // match end sound every 0.7 s), so that those are played on one opening.
  static constexpr double kCloseAfter = 1.5;

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  bool OpenDevice();
  void CloseDevice();

  std::function<double()> now_;
  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;  // no driver could open a device: stay silent
  std::unique_ptr<SquareSynth> synth_;
  std::unique_ptr<ToneSchedule> schedule_;
  double lastSound_ = 0;  // host time at which the last scheduled sound ends
  float level_;
  bool muted_;
};

}  // namespace bke
