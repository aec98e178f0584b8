// The speaker's output on PipeWire, written on libpipewire, for a player who
// asks for PipeWire's own driver: SDL's opens a new stream for each sound
// after a silence, which PipeWire's session manager then links, 25 to 50 ms
// before anything is heard. This stream is linked once and rests inactive
// between sounds: an inactive node is not run, so the thread sleeps.
#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "host/sdl/audio_output.h"
#include "host/sdl/monotonic_clock.h"

namespace bke {

namespace {

// What the graph runs bke's node by, a cycle at a time: 10.7 ms, what a
// desktop's graph runs anyway.
constexpr int kCycleFrames = 512;
// A cycle's time older than two cycles is not this cycle's.
constexpr double kStaleSeconds = 2.0 * kCycleFrames / 48000;
// How long the connection may take before the game is silent instead.
constexpr int kConnectSeconds = 2;

class PipeWireOutput : public AudioOutput {
 public:
  PipeWireOutput(int rate, AudioOutput::Render render) : rate_(rate), render_(std::move(render)) {}
  ~PipeWireOutput() override;
  std::string Open();

  int Rate() const override { return rate_; }
  int BufferFrames() const override { return kCycleFrames; }
  // The clock is what is heard; a cycle is rendered at a time.
  int LeadFrames() const override { return kCycleFrames; }
  int QueueFrames() const override { return 2 * kCycleFrames; }
  void Run() override { SetActive(true); }
  bool Rest() override {
    SetActive(false);
    return true;
  }
  bool Lost() const override { return lost_; }

 private:
  void SetActive(bool active);
  void Process();

  static void StateChanged(void* self, pw_stream_state, pw_stream_state state, const char*);
  static void Processed(void* self) { static_cast<PipeWireOutput*>(self)->Process(); }

  int rate_;
  AudioOutput::Render render_;
  pw_thread_loop* loop_ = nullptr;
  pw_stream* stream_ = nullptr;
  pw_stream_events events_{};
  // With the loop locked:
  pw_stream_state state_ = PW_STREAM_STATE_UNCONNECTED;
  bool running_ = false;
  std::atomic<bool> lost_{false};
};

void PipeWireOutput::StateChanged(void* self, pw_stream_state, pw_stream_state state, const char*) {
  auto* output = static_cast<PipeWireOutput*>(self);
  output->state_ = state;
  if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) output->lost_ = true;
  pw_thread_loop_signal(output->loop_, false);
}

std::string PipeWireOutput::Open() {
  static const bool started = [] {
    pw_init(nullptr, nullptr);
    return true;
  }();
  (void)started;
  loop_ = pw_thread_loop_new("bke-audio", nullptr);
  if (!loop_) return "pipewire: no main loop";
  const std::string latency = std::to_string(kCycleFrames) + "/" + std::to_string(rate_);
  pw_properties* props = pw_properties_new(
      PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE, "Game",
      PW_KEY_APP_NAME, "bke", PW_KEY_NODE_NAME, "bke", PW_KEY_MEDIA_NAME, "PC speaker",
      PW_KEY_NODE_LATENCY, latency.c_str(), nullptr);
  events_.version = PW_VERSION_STREAM_EVENTS;
  events_.state_changed = &PipeWireOutput::StateChanged;
  events_.process = &PipeWireOutput::Processed;
  pw_thread_loop_lock(loop_);
  stream_ =
      pw_stream_new_simple(pw_thread_loop_get_loop(loop_), "PC speaker", props, &events_, this);
  std::string why;
  if (!stream_) {
    why = "pipewire: no stream";
  } else {
    uint8_t buffer[512];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer, sizeof buffer);
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.rate = static_cast<uint32_t>(rate_);
    info.channels = 1;
    info.position[0] = SPA_AUDIO_CHANNEL_MONO;
    const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    // Inactive until it runs: nothing is rendered before the first sound.
    const auto flags = static_cast<pw_stream_flags>(
        PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_INACTIVE);
    if (pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0 ||
        pw_thread_loop_start(loop_) < 0) {
      why = "pipewire: the stream did not connect";
    }
  }
  // Linked and negotiated, it pauses: ready to run.
  while (why.empty() && state_ != PW_STREAM_STATE_PAUSED && state_ != PW_STREAM_STATE_STREAMING) {
    if (lost_ || pw_thread_loop_timed_wait(loop_, kConnectSeconds) != 0) {
      why = "pipewire: no server answered";
    }
  }
  pw_thread_loop_unlock(loop_);
  return why;
}

void PipeWireOutput::SetActive(bool active) {
  pw_thread_loop_lock(loop_);
  // What it holds is silence by now: dropped, it is not heard first.
  if (!active) pw_stream_flush(stream_, false);
  pw_stream_set_active(stream_, active);
  // A cycle already under way may still call Process: it renders nothing.
  running_ = active;
  pw_thread_loop_unlock(loop_);
}

void PipeWireOutput::Process() {
  if (!running_) return;
  pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
  if (!buffer) return;
  spa_data& data = buffer->buffer->datas[0];
  if (!data.data) {
    pw_stream_queue_buffer(stream_, buffer);
    return;
  }
  uint32_t frames = data.maxsize / sizeof(float);
  if (buffer->requested > 0) frames = std::min(frames, static_cast<uint32_t>(buffer->requested));
  // Heard once the graph's delay and what the stream holds have passed.
  pw_time time{};
  double heardIn = 0;
  if (pw_stream_get_time_n(stream_, &time, sizeof time) == 0 && time.rate.denom > 0) {
    heardIn = static_cast<double>(time.delay) * time.rate.num / time.rate.denom +
              static_cast<double>(time.queued + time.buffered) / rate_;
    // Counted from the cycle's start, not from now: woken late on a loaded
    // machine, the call would otherwise set the device's clock that much
    // later, and a new run would start later by as much.
    // (Both clocks are CLOCK_MONOTONIC.)
    const double since = MonotonicSeconds() - static_cast<double>(time.now) / 1e9;
    if (since > 0 && since < kStaleSeconds) heardIn -= since;
  }
  render_(static_cast<float*>(data.data), static_cast<int>(frames), heardIn);
  data.chunk->offset = 0;
  data.chunk->stride = sizeof(float);
  data.chunk->size = frames * sizeof(float);
  buffer->size = frames;  // what the stream's time counts as queued
  pw_stream_queue_buffer(stream_, buffer);
}

PipeWireOutput::~PipeWireOutput() {
  if (!loop_) return;
  pw_thread_loop_stop(loop_);  // no callback runs after this
  if (stream_) pw_stream_destroy(stream_);
  pw_thread_loop_destroy(loop_);
}

}  // namespace

std::unique_ptr<AudioOutput> OpenPipeWireOutput(int rate, AudioOutput::Render render,
                                                std::string& why) {
  auto output = std::make_unique<PipeWireOutput>(rate, std::move(render));
  why = output->Open();
  if (!why.empty()) return nullptr;
  return output;
}

}  // namespace bke
