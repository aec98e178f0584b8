// The speaker's output on SDL's audio: every driver SDL has (Windows' own,
// and the others SDL would try), PulseAudio, PipeWire and ALSA too when
// bke's own device for them does not open.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/sdl/audio_output.h"

namespace bke {

namespace {

constexpr int kBufferFrames = 512;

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

class SdlOutput : public AudioOutput {
 public:
  explicit SdlOutput(AudioOutput::Render render) : render_(std::move(render)) {}
  ~SdlOutput() override;
  std::string Open(int rate);

  int Rate() const override { return have_.freq; }
  int BufferFrames() const override { return have_.samples; }
  // SDL's clock is what it has rendered: a run starts a buffer past it.
  int LeadFrames() const override { return have_.samples; }
  // Once rendered, a sample still passes through the device's buffers:
  // about two of them.
  int QueueFrames() const override { return 2 * have_.samples; }
  void Run() override { SDL_PauseAudioDevice(device_, 0); }
  // SDL stops a device whose server or card has gone.
  bool Lost() const override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlOutput*>(self)->render_(reinterpret_cast<float*>(stream),
                                           bytes / static_cast<int>(sizeof(float)), 0);
  }

  AudioOutput::Render render_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec have_{};
};

std::string SdlOutput::Open(int rate) {
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlOutput::Callback;
  want.userdata = this;
  // A driver that has opened a device before is kept; otherwise one the user
  // chose is the only one tried, else SDL's own order without the hopeless
  // ones.
  const bool started = SDL_WasInit(SDL_INIT_AUDIO);
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  const int drivers = started || (chosen && *chosen) ? 1 : SDL_GetNumAudioDrivers();
  std::string why = "no sound driver could be used";
  for (int i = 0; i < drivers && !device_; ++i) {
    std::string name = started ? SDL_GetCurrentAudioDriver() : chosen && *chosen ? chosen : "";
    if (name.empty()) {
      name = SDL_GetAudioDriver(i);
      if (Hopeless(name)) continue;
      SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
    }
    if (!started && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = name + ": " + SDL_GetError();
      continue;
    }
    // The rate and the buffer may differ from what was asked; the format
    // and the channels may not, so SDL converts if the device needs it.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_) why = name + ": " + SDL_GetError();
    if (device_ && (have_.format != AUDIO_F32SYS || have_.channels != 1 || have_.freq <= 0)) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      why = name + ": no mono float output";
    }
    // A driver that fails is started afresh next time: its server may have
    // gone and come back.
    if (!device_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return device_ ? "" : why;
}

SdlOutput::~SdlOutput() {
  if (!device_) return;
  const bool lost = Lost();
  SDL_CloseAudioDevice(device_);  // ends the audio thread
  // A lost driver is started afresh next time. SDL's ALSA driver looks for
  // new sound cards ten times a second for as long as it is started:
  // stopped, it wakes nothing while the game waits.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (lost || (driver && std::string(driver) == "alsa")) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput(int rate, AudioOutput::Render render, std::string& why) {
  auto output = std::make_unique<SdlOutput>(std::move(render));
  why = output->Open(rate);
  if (!why.empty()) return nullptr;
  return output;
}

}  // namespace bke
