#include "host/sdl/sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/common/host_settings.h"

namespace bke {

namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 512;
// The level at full volume: a full-scale square is far too loud.
constexpr float kFullLevel = 0.5f;
constexpr int kDefaultVolume = HostSettings{}.volume;

// Drivers SDL would try that cannot work here: ALSA without any sound card,
// and sndio, which falls back on ALSA, only fill standard error with their
// complaints. SDL never picks the disk and dummy drivers by itself.
bool Hopeless(const std::string& driver) {
  if (driver == "disk" || driver == "dummy") return true;
  std::error_code ec;
  const bool noCard = !std::filesystem::exists("/dev/snd", ec);
  if (driver == "alsa") return noCard;
  if (driver == "sndio") return noCard && !std::getenv("AUDIODEVICE");
  return false;
}

}  // namespace

SdlSpeaker::SdlSpeaker(int volume, std::function<double()> now)
    // Volume 0 starts muted; unmuting then gives the default level.
    : now_(std::move(now)),
      level_(kFullLevel * static_cast<float>(volume > 0 ? volume : kDefaultVolume) / 100.0f),
      muted_(volume == 0) {}

SdlSpeaker::~SdlSpeaker() {
  CloseDevice();
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // A driver that has opened a device before is kept; otherwise one the user
  // chose is the only one tried, else SDL's own order without the hopeless
  // ones.
  const bool started = SDL_WasInit(SDL_INIT_AUDIO);
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  const int drivers = started || (chosen && *chosen) ? 1 : SDL_GetNumAudioDrivers();
  for (int i = 0; i < drivers && !device_; ++i) {
    if (!started && !(chosen && *chosen)) {
      const std::string name = SDL_GetAudioDriver(i);
      if (Hopeless(name)) continue;
      SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
    }
    if (!started && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
    // The rate and the buffer may differ from what was asked; the format
    // and the channels may not, so SDL converts if the device needs it.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ && (have.format != AUDIO_F32SYS || have.channels != 1 || have.freq <= 0)) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    if (!device_ && !started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!device_) return false;
  synth_ = std::make_unique<SquareSynth>(have.freq);
  synth_->SetLevel(muted_ ? 0.0f : level_);
  schedule_ = std::make_unique<ToneSchedule>(*synth_, 2.0 * have.samples);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::CloseDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // ends the audio thread
  device_ = 0;
  schedule_.reset();
  synth_.reset();
}

void SdlSpeaker::Housekeep(double now) {
  if (device_ && now >= HousekeepingDueAt()) CloseDevice();
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  speaker->synth_->Render(reinterpret_cast<float*>(stream),
                          bytes / static_cast<int>(sizeof(float)));
}

void SdlSpeaker::StartTone(double at, int hz, double seconds) {
  // Muted, a closed device stays closed: there is nothing to hear.
  if (!device_ && (unavailable_ || muted_)) return;
  if (!device_ && !OpenDevice()) {
    unavailable_ = true;
    return;
  }
  SDL_LockAudioDevice(device_);
  schedule_->StartTone(now_(), at, hz, seconds);
  SDL_UnlockAudioDevice(device_);
  lastSound_ = std::max(lastSound_, at + seconds);
}

void SdlSpeaker::Silence(double at) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  schedule_->Silence(at);
  SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::SetMuted(bool muted) {
  muted_ = muted;
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  synth_->SetLevel(muted_ ? 0.0f : level_);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace bke
