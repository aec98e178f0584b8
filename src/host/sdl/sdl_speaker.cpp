#include "host/sdl/sdl_speaker.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bke {

namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 512;
// How late after its time a tone may be handed over and still follow on
// from the one before.
constexpr double kLateMargin = 0.004;
// How long a new device waits for its first run to be handed over before it
// renders what it has: the game hands an effect over within a millisecond.
constexpr auto kStartWait = std::chrono::milliseconds(5);
// How much of the first run must be handed over before the device starts,
// in buffers: a server asks for two or three at once as a stream starts.
constexpr double kStartCover = 3;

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
    : now_(std::move(now)), control_(volume) {}

SdlSpeaker::~SdlSpeaker() {
  // The sound as the program ends (the closing chirp) is heard whole.
  Drain(0.3);
  CloseDevice();
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlSpeaker::OpenDevice() {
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
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_) why = name + ": " + SDL_GetError();
    if (device_ && (have.format != AUDIO_F32SYS || have.channels != 1 || have.freq <= 0)) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      why = name + ": no mono float output";
    }
    // A driver that fails is started afresh next time: its server may have
    // gone and come back.
    if (!device_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!device_) return why;
  bufferFrames_ = have.samples;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    synth_ = std::make_unique<SquareSynth>(have.freq);
    synth_->SetLevel(control_.Level());
    schedule_ =
        std::make_unique<ToneSchedule>(*synth_, have.samples, kLateMargin * have.freq, handsAhead_);
    // The first run is handed over before the device renders a sample, so it
    // starts one buffer after the device's first sample rather than past a
    // start burst. That buffer of silence is where a stream that runs dry as
    // it starts (the server asks for its next buffers at once, and a loaded
    // machine may be late) does so unheard; with none, PipeWire lost the
    // first 5 ms of a first chirp now and then.
    schedule_->DeviceWaitsForFirstRun(have.samples);
    starting_ = true;
  }
  SDL_PauseAudioDevice(device_, 0);  // outside our lock: it takes SDL's
  return "";
}

void SdlSpeaker::CloseDevice() {
  if (!device_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Start();
  }
  SDL_CloseAudioDevice(device_);  // ends the audio thread
  device_ = 0;
  // SDL's ALSA driver looks for new sound cards ten times a second for as
  // long as it is started: stopped, it wakes nothing while the game waits.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::string(driver) == "alsa") SDL_QuitSubSystem(SDL_INIT_AUDIO);
  handsAhead_ = schedule_->HandsAhead();
  schedule_.reset();
  synth_.reset();
  control_.Closed();
}

bool SdlSpeaker::Lost() const {
  // SDL stops a device whose server or card has gone.
  return device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlSpeaker::Tell(const std::string& line) const {
  if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

bool SdlSpeaker::Open(double now) {
  if (Lost()) {
    CloseDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Tell(control_.Failed(now, "the sound device was lost"));
  }
  if (device_) return true;
  if (!control_.ShouldOpen(now)) return false;
  const std::string why = OpenDevice();
  Tell(why.empty() ? control_.Opened(now) : control_.Failed(now, why));
  return device_ != 0;
}

void SdlSpeaker::Housekeep(double now) {
  if (Lost() || control_.ShouldClose(now)) CloseDevice();
}

void SdlSpeaker::Start() {
  if (!starting_) return;
  starting_ = false;
  started_.notify_all();
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  std::unique_lock<std::mutex> lock(speaker->mutex_);
  if (speaker->starting_) {
    speaker->started_.wait_for(lock, kStartWait, [speaker] { return !speaker->starting_; });
    speaker->starting_ = false;
  }
  speaker->schedule_->Rendering(speaker->now_());
  speaker->synth_->Render(reinterpret_cast<float*>(stream),
                          bytes / static_cast<int>(sizeof(float)));
}

void SdlSpeaker::StartTone(double at, int hz, double seconds) {
  const bool wasOpen = device_ != 0;
  const double asked = now_();
  if (!Open(asked)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Opening the device holds the game up for a few milliseconds, up to
  // fifty on some servers: the run is placed from the time this tone was
  // asked for, and the tone after it still follows on.
  if (!wasOpen) schedule_->HeldUp(now_());
  schedule_->StartTone(wasOpen ? now_() : asked, at, hz, seconds);
  if (schedule_->SamplesLeft() >= kStartCover * bufferFrames_) Start();
  control_.Sounded(at + seconds);
}

void SdlSpeaker::InputCame(double now) {
  if (!device_ && !control_.ShouldOpenForInput(now)) return;
  control_.InputCame(now);
  if (!device_) Open(now);
}

void SdlSpeaker::Silence(double at) {
  if (!device_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  schedule_->Silence(at);
  Start();
}

void SdlSpeaker::SetMuted(bool muted) {
  control_.SetMuted(muted);
  if (control_.ShouldRetryNow()) Open(now_());
  if (!device_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  synth_->SetLevel(control_.Level());
}

void SdlSpeaker::Drain(double limit) {
  if (!device_ || control_.Muted()) return;
  const double until = now_() + limit;
  for (;;) {
    double left = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Start();
      left = schedule_->SamplesLeft();
    }
    // Once rendered, a sample still passes through the device's buffers:
    // about two of them.
    if (left + 2.0 * bufferFrames_ <= 0 || Lost() || now_() >= until) return;
    SDL_Delay(5);
  }
}

}  // namespace bke
