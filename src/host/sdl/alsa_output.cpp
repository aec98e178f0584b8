// The speaker's output on ALSA, written on libasound, for a player who asks
// for SDL's ALSA driver: that driver keeps two 512-frame periods queued and
// a third rendered in hand, and tells nothing of what is playing, so a new
// run of tones was placed 26 ms out. Here the periods are short, each is
// rendered only once the device has room for it, and told how soon it will
// be heard (snd_pcm_delay), so a new run starts right after what is queued.
// Nothing queued is rendered again: through ALSA's pulse plugin, a rewind
// would only move ALSA's pointer back over what the server already holds.
// (A card's own device and dmix do rewind; none was at hand to prove it on.)
#include <SDL.h>
#include <alsa/asoundlib.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/audio_output.h"

namespace bke {

namespace {

// Rendered at a time: 5.3 ms at 48 kHz. ALSA's pulse plugin asks its
// server for a period at a time, and its server's sink takes that much at a
// time: the sink's latency. Each period wakes the audio thread once and the
// plugin's own thread two or three times; 128 frames had twice the wakes
// for 2 ms less onset.
constexpr snd_pcm_uframes_t kPeriodFrames = 256;
// Queued at most: 16 ms, so that once a sink has taken its block the audio
// thread may still be a period late. With two periods in all the sink ran
// dry now and then (5 of 100 chirps broke at a load of 9 on 15 cores).
constexpr unsigned kPeriods = 3;
// How long a wait for room may last before the thread looks again whether
// it is to stop.
constexpr int kWaitMs = 100;

class AlsaOutput : public AudioOutput {
 public:
  explicit AlsaOutput(AudioOutput::Render render) : render_(std::move(render)) {}
  ~AlsaOutput() override;
  std::string Open(int rate);

  int Rate() const override { return static_cast<int>(rate_); }
  int BufferFrames() const override { return static_cast<int>(period_); }
  // The clock is what is heard; a period is rendered at a time.
  int LeadFrames() const override { return static_cast<int>(period_); }
  // What the device holds, and a sound server's sink one period more.
  int QueueFrames() const override { return static_cast<int>(buffer_ + period_); }
  void Run() override;
  bool Lost() const override { return lost_; }

 private:
  std::string Configure(int rate);
  void Play();
  // Writes what the device has room for; false once it is lost.
  bool Fill();

  AudioOutput::Render render_;
  snd_pcm_t* pcm_ = nullptr;
  unsigned rate_ = 0;
  snd_pcm_uframes_t period_ = 0, buffer_ = 0;
  std::vector<float> samples_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool running_ = false, stopping_ = false;  // with mutex_ held
  std::atomic<bool> lost_{false};
};

std::string Why(const char* what, int error) {
  return std::string("alsa: ") + what + ": " + snd_strerror(error);
}

// alsa-lib's own complaints (a server that refuses, say) would go to
// standard error as it finds them; the speaker says why in one line.
void Unheard(const char*, int, const char*, int, const char*, ...) {}

std::string AlsaOutput::Open(int rate) {
  snd_lib_error_set_handler(&Unheard);
  // Opened without waiting for a card another program holds, then used
  // blocking.
  int error = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (error < 0) {
    pcm_ = nullptr;
    return Why("open", error);
  }
  if ((error = snd_pcm_nonblock(pcm_, 0)) < 0) return Why("open", error);
  const std::string why = Configure(rate);
  if (!why.empty()) return why;
  samples_.resize(buffer_);
  thread_ = std::thread([this] { Play(); });
  return "";
}

std::string AlsaOutput::Configure(int rate) {
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  snd_pcm_hw_params_any(pcm_, hw);
  rate_ = static_cast<unsigned>(rate);
  period_ = kPeriodFrames;
  unsigned periods = kPeriods;
  int error = snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
  if (error >= 0) error = snd_pcm_hw_params_set_format(pcm_, hw, SND_PCM_FORMAT_FLOAT);
  if (error >= 0) error = snd_pcm_hw_params_set_channels(pcm_, hw, 1);
  if (error >= 0) error = snd_pcm_hw_params_set_rate_near(pcm_, hw, &rate_, nullptr);
  if (error >= 0) error = snd_pcm_hw_params_set_period_size_near(pcm_, hw, &period_, nullptr);
  if (error >= 0) error = snd_pcm_hw_params_set_periods_near(pcm_, hw, &periods, nullptr);
  if (error >= 0) error = snd_pcm_hw_params(pcm_, hw);
  if (error >= 0) error = snd_pcm_hw_params_get_period_size(hw, &period_, nullptr);
  if (error >= 0) error = snd_pcm_hw_params_get_buffer_size(hw, &buffer_);
  if (error < 0) return Why("no mono float output", error);
  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  snd_pcm_sw_params_current(pcm_, sw);
  // Woken once a period has room; started by the first write, which fills
  // the whole buffer.
  error = snd_pcm_sw_params_set_avail_min(pcm_, sw, period_);
  if (error >= 0) error = snd_pcm_sw_params_set_start_threshold(pcm_, sw, 1);
  if (error >= 0) error = snd_pcm_sw_params(pcm_, sw);
  if (error < 0) return Why("software parameters", error);
  return "";
}

void AlsaOutput::Run() {
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = true;
  wake_.notify_all();
}

void AlsaOutput::Play() {
  pthread_setname_np(pthread_self(), "bke-audio");
  // Ahead of the game's thread, as SDL's own audio threads are, so that
  // a loaded machine does not let the device run dry.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return running_ || stopping_; });
  }
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    if (!Fill()) {
      lost_ = true;
      return;
    }
    // Until a period has room: what is rendered next is rendered as late
    // as the device allows.
    snd_pcm_wait(pcm_, kWaitMs);
  }
}

bool AlsaOutput::Fill() {
  snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
  if (room < 0) {
    // Run dry (a loaded machine was late): started again from empty.
    if (snd_pcm_recover(pcm_, static_cast<int>(room), 1) < 0) return false;
    room = snd_pcm_avail_update(pcm_);
    if (room < 0) return false;
  }
  if (room < static_cast<snd_pcm_sframes_t>(period_)) return true;
  const auto frames = std::min(static_cast<snd_pcm_uframes_t>(room), buffer_);
  // Heard once what is queued has been: the device's delay, which a sound
  // server's plugin reckons from the server's own latency.
  snd_pcm_sframes_t delay = 0;
  if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) delay = 0;
  render_(samples_.data(), static_cast<int>(frames), static_cast<double>(delay) / rate_);
  const float* from = samples_.data();
  snd_pcm_uframes_t left = frames;
  while (left > 0) {
    const snd_pcm_sframes_t wrote = snd_pcm_writei(pcm_, from, left);
    if (wrote < 0) {
      // Run dry while writing: what is left is dropped, not written late.
      return snd_pcm_recover(pcm_, static_cast<int>(wrote), 1) >= 0;
    }
    from += wrote;
    left -= static_cast<snd_pcm_uframes_t>(wrote);
  }
  return true;
}

AlsaOutput::~AlsaOutput() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      wake_.notify_all();
    }
    thread_.join();  // no Render call after this
  }
  if (pcm_) {
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
  }
}

}  // namespace

std::unique_ptr<AudioOutput> OpenAlsaOutput(int rate, AudioOutput::Render render,
                                            std::string& why) {
  auto output = std::make_unique<AlsaOutput>(std::move(render));
  why = output->Open(rate);
  if (!why.empty()) return nullptr;
  return output;
}

}  // namespace bke
