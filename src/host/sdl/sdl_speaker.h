// The PC speaker on the SDL audio device.
#pragma once

#include <SDL_audio.h>

#include <functional>
#include <memory>

#include "host/common/square_synth.h"
#include "host/common/tone_schedule.h"

namespace bke {

class SdlSpeaker {
 public:
  // Opens the default audio device with a small buffer. Without one the
  // speaker stays silent, never failing. `now` is the host's clock.
  SdlSpeaker(int volume, std::function<double()> now);
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  bool HasDevice() const { return device_ != 0; }
  void StartTone(double at, int hz, double seconds);
  void Silence(double at);
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  bool OpenDevice();

  std::function<double()> now_;
  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<SquareSynth> synth_;
  std::unique_ptr<ToneSchedule> schedule_;
  float level_;
  bool muted_;
};

}  // namespace bke
