#include "host/sdl/sdl_speaker.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace bke {

namespace {

constexpr int kRate = 48000;
// How late after its time a tone may be handed over and still follow on
// from the one before.
constexpr double kLateMargin = 0.004;
// How long a new device waits for its first run to be handed over before it
// renders what it has: the game hands an effect over within a millisecond.
constexpr auto kStartWait = std::chrono::milliseconds(5);
// How much of the first run must be handed over before the device starts,
// in buffers: a server asks for two or three at once as a stream starts.
constexpr double kStartCover = 3;

// The device of our own that SDL's audio driver, as the environment chooses
// it, allows: libpulse when the driver is left to choose or is PulseAudio's,
// libpipewire when it is PipeWire's, libasound when it is ALSA's. A test
// that asks for SDL's dummy or disk driver gets it.
enum class OwnOutput { kNone, kPulse, kPipeWire, kAlsa };

OwnOutput ChosenOwnOutput() {
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  const std::string name = chosen ? chosen : "";
  if (name.empty() || name == "pulseaudio" || name == "pulse") return OwnOutput::kPulse;
  if (name == "pipewire") return OwnOutput::kPipeWire;
  if (name == "alsa") return OwnOutput::kAlsa;
  return OwnOutput::kNone;
}

// That device, opened: null with `why` empty when there is none to open.
std::unique_ptr<AudioOutput> OpenOwnOutput(int rate, const AudioOutput::Render& render,
                                           std::string& why) {
  switch (ChosenOwnOutput()) {
    case OwnOutput::kPulse:
      return OpenPulseOutput(rate, render, why);
    case OwnOutput::kPipeWire:
      return OpenPipeWireOutput(rate, render, why);
    case OwnOutput::kAlsa:
      return OpenAlsaOutput(rate, render, why);
    case OwnOutput::kNone:
      break;
  }
  return nullptr;
}

}  // namespace

SdlSpeaker::SdlSpeaker(int volume, std::function<double()> now)
    : now_(std::move(now)), control_(volume) {
  // ALSA's device closes between sounds: a card stays free for others.
  const OwnOutput own = ChosenOwnOutput();
  if (own == OwnOutput::kNone || own == OwnOutput::kAlsa) return;
  // Nothing is said when this fails: the first sound tries again, and
  // tells.
  connecting_ = std::thread([this] {
    std::string why;
    std::unique_ptr<AudioOutput> output = OpenOwnOutput(kRate, RenderFunction(), why);
    if (output && output->Rest()) resting_ = std::move(output);
  });
}

AudioOutput::Render SdlSpeaker::RenderFunction() {
  return [this](float* out, int frames, double heardIn) { return Render(out, frames, heardIn); };
}

SdlSpeaker::~SdlSpeaker() {
  // The sound as the program ends (the closing chirp) is heard whole.
  if (connecting_.joinable()) connecting_.join();
  Drain(0.3);
  CloseDevice();
  resting_.reset();
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlSpeaker::OpenDevice() {
  if (connecting_.joinable()) connecting_.join();
  const AudioOutput::Render render = RenderFunction();
  std::string why;
  const bool resumed = resting_ && !resting_->Lost();
  if (resumed) output_ = std::move(resting_);
  resting_.reset();
  if (!output_) output_ = OpenOwnOutput(kRate, render, why);
  if (!output_) {
    std::string sdlWhy;
    output_ = OpenSdlOutput(kRate, render, sdlWhy);
    // With no server, libpulse's reason is the one that tells.
    if (why.empty()) why = sdlWhy;
  }
  if (!output_) return why;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    synth_ = std::make_unique<SquareSynth>(output_->Rate());
    synth_->SetLevel(control_.Level());
    schedule_ = std::make_unique<ToneSchedule>(*synth_, output_->LeadFrames(),
                                               kLateMargin * output_->Rate(), handsAhead_);
    // The first run is handed over before the device renders a sample, so it
    // starts one buffer after the device's first sample rather than past a
    // start burst. That buffer of silence is where a stream that runs dry as
    // it starts (the server asks for its next buffers at once, and a loaded
    // machine may be late) does so unheard; with none, PipeWire lost the
    // first 5 ms of a first chirp now and then.
    // A device that rested runs only once its whole queue is written, so
    // it cannot run dry as it starts: the run starts at its first sample.
    schedule_->DeviceWaitsForFirstRun(resumed ? 0 : output_->BufferFrames());
    history_.Changed();
    keepsHistory_ = output_->CanRenderAgain();
    starting_ = true;
    again_ = false;
    startCover_ = kStartCover * output_->BufferFrames();
  }
  output_->Run();  // outside our lock: SDL's takes its own
  return "";
}

void SdlSpeaker::CloseDevice() {
  if (!output_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Start();
  }
  // Either way no Render call comes after this.
  if (!output_->Lost() && output_->Rest()) {
    resting_ = std::move(output_);
  } else {
    output_.reset();  // ends the audio thread
  }
  handsAhead_ = schedule_->HandsAhead();
  schedule_.reset();
  synth_.reset();
  control_.Closed();
}

bool SdlSpeaker::Lost() const { return output_ && output_->Lost(); }

void SdlSpeaker::Tell(const std::string& line) const {
  if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

bool SdlSpeaker::Open(double now) {
  if (Lost()) {
    CloseDevice();
    Tell(control_.Failed(now, "the sound device was lost"));
  }
  if (output_) return true;
  if (!control_.ShouldOpen(now)) return false;
  const std::string why = OpenDevice();
  Tell(why.empty() ? control_.Opened(now) : control_.Failed(now, why));
  return output_ != nullptr;
}

void SdlSpeaker::Housekeep(double now) {
  if (Lost() || control_.ShouldClose(now)) CloseDevice();
}

void SdlSpeaker::Start() {
  if (!starting_) return;
  starting_ = false;
  started_.notify_all();
}

bool SdlSpeaker::Render(float* out, int frames, double heardIn) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (starting_) {
    const bool handed = started_.wait_for(lock, kStartWait, [this] { return !starting_; });
    starting_ = false;
    // Rendered now, the tones still to come would land after samples
    // already rendered, with a gap before them. Instead the queue stays,
    // and the run follows it, later but whole.
    if (std::exchange(again_, false) && !handed) return false;
  }
  // The device's clock: the host time at which this buffer's first sample
  // is heard, where the device can tell, else where it is rendered.
  schedule_->Rendering(now_() + heardIn);
  if (keepsHistory_) history_.Keep(*synth_);
  synth_->Render(out, frames);
  return true;
}

void SdlSpeaker::StartTone(double at, int hz, double seconds) {
  const bool wasOpen = output_ != nullptr;
  const double asked = now_();
  if (!Open(asked)) return;
  if (wasOpen) RenderAgainFor(at);
  std::lock_guard<std::mutex> lock(mutex_);
  // Opening the device holds the game up for a few milliseconds, up to
  // fifty on some servers: the run is placed from the time this tone was
  // asked for, and the tone after it still follows on.
  if (!wasOpen) schedule_->HeldUp(now_());
  schedule_->StartTone(wasOpen ? now_() : asked, at, hz, seconds);
  history_.Changed();
  if (schedule_->SamplesLeft() >= startCover_) Start();
  control_.Sounded(at + seconds);
}

void SdlSpeaker::RenderAgainFor(double at) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // While the device waits for a run it has rendered nothing past the
    // synthesizer, and holds its own lock.
    if (starting_ || !schedule_->StartsRun(at)) return;
  }
  // The device's lock first, then ours, as on the device's thread.
  output_->RenderAgain([this](int back) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int64_t before = synth_->Position();
    if (!history_.RollBack(*synth_, before - back)) return 0;
    const int taken = static_cast<int>(before - synth_->Position());
    // The device renders those samples again once the run covers them and
    // the buffer it writes right after them: with less, a game thread held
    // up while it hands the run over found that buffer rendered as silence,
    // and the rest of the run played after a gap.
    starting_ = true;
    again_ = true;
    startCover_ = taken + output_->BufferFrames();
    return taken;
  });
}

void SdlSpeaker::InputCame(double now) {
  if (!output_ && !control_.ShouldOpenForInput(now)) return;
  control_.InputCame(now);
  if (!output_) Open(now);
}

void SdlSpeaker::Silence(double at) {
  if (!output_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  schedule_->Silence(at);
  history_.Changed();
  Start();
}

void SdlSpeaker::SetMuted(bool muted) {
  control_.SetMuted(muted);
  if (control_.ShouldRetryNow()) Open(now_());
  if (!output_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  synth_->SetLevel(control_.Level());
}

void SdlSpeaker::Drain(double limit) {
  if (!output_ || control_.Muted()) return;
  const double until = now_() + limit;
  for (;;) {
    double left = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Start();
      left = schedule_->SamplesLeft();
    }
    // Once rendered, a sample still passes through the device's queue.
    if (left + output_->QueueFrames() <= 0 || Lost() || now_() >= until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace bke
