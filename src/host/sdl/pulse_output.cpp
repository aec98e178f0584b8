// The speaker's output on a PulseAudio server, written on libpulse: SDL's
// PulseAudio driver asks for a 10.7 ms stream and writes each of the
// server's requests, a quarter of that, on its own, and tells nothing of
// what is playing. Here the stream's buffer is chosen so that the server
// asks tens of times a second, each request is told how soon it will be
// heard, a new run of tones is written over what is queued but not yet
// played, and between sounds the stream rests corked instead of closing.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "host/sdl/audio_output.h"

namespace bke {

namespace {

// What the server asks for at a time: about 50 requests a second (SDL's
// driver answers 375 and more). The thread wakes about twice a request
// (the request, and the server's note that the memory written before is
// free again), and those wakes are most of what a sounding stream costs:
// with 10 ms requests the thread took twice the time.
constexpr double kRequestSeconds = 0.020;
// What is kept written ahead of what is heard. A new run of tones is
// written over the queue, so its length does not delay the run; PulseAudio
// gives its sink half of what is left after two requests as latency, 10 ms
// here. With none left, the sink runs at its least latency and the server
// took 8 % of a core more, even with the stream corked.
constexpr double kTargetSeconds = 0.060;
// PipeWire's PulseAudio layer asks for one cycle of its graph at a time
// whatever the request, keeps three requests written ahead, and takes the
// graph's latency from the target: less there is sooner.
constexpr double kPipeWireRequestSeconds = 0.008;
constexpr double kPipeWireTargetSeconds = 0.020;
// What a new run of tones leaves unwritten past the server's read index,
// as seen from here, so that the server has not read there yet when the
// new sound reaches it: PulseAudio's sink reads its latency's worth at a
// time, and this beyond; PipeWire's layer reads one graph cycle ahead.
constexpr double kMargin = 0.004;
constexpr double kPipeWireMargin = 0.012;
// How far PipeWire's layer may have read on, of that margin, by the time
// those frames are written (the game hands its run over meanwhile, and a
// loaded machine is slow): any further, and they follow the queue instead.
constexpr double kPipeWireMarginUsed = 0.002;

// How often the stream's timing is asked for while it is written.
constexpr auto kTimingEvery = std::chrono::milliseconds(100);

class PulseOutput : public AudioOutput {
 public:
  PulseOutput(int rate, AudioOutput::Render render) : rate_(rate), render_(std::move(render)) {}
  ~PulseOutput() override;
  std::string Open();

  int Rate() const override { return rate_; }
  int BufferFrames() const override { return Frames(attr_.minreq); }
  // The clock is what is heard, and the server keeps up to its target
  // length written ahead of it.
  int LeadFrames() const override { return Frames(attr_.tlength); }
  int QueueFrames() const override { return Frames(attr_.tlength + attr_.minreq); }
  void Run() override;
  bool Rest() override;
  bool RenderAgain(const std::function<int(int back)>& rollBack) override;
  bool CanRenderAgain() const override { return true; }
  bool Lost() const override { return lost_; }

 private:
  int Frames(uint32_t bytes) const { return static_cast<int>(bytes / sizeof(float)); }
  uint32_t Bytes(double seconds) const {
    return static_cast<uint32_t>(seconds * rate_) * static_cast<uint32_t>(sizeof(float));
  }
  std::string Why(const char* what) const {
    return std::string("pulseaudio: ") + what + ": " + pa_strerror(pa_context_errno(context_));
  }
  // With the main loop locked.
  std::string Connect();
  bool OnPipeWire();
  void Fill();
  void Kick();
  void UpdateTiming();
  // The stream's latency, in seconds: negative when it is not known.
  double Latency();
  // How soon what is written now will be heard, in seconds (0 unknown).
  double HeardIn();
  // What the server has not read yet, in seconds, less what PulseAudio's
  // sink takes at a time; negative when that is not known.
  double Unread();
  // Writes `frames` again over the end of what is queued.
  void WriteAgain(int frames);

  static void ContextChanged(pa_context* context, void* self);
  static void StreamChanged(pa_stream* stream, void* self);
  static void Requested(pa_stream*, size_t, void* self);
  static void Timed(pa_stream*, int success, void* self);
  static void Flushed(pa_stream*, int success, void* self);
  static void Kicked(pa_mainloop_api* api, pa_defer_event* event, void* self);

  int rate_;
  AudioOutput::Render render_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_defer_event* kick_ = nullptr;
  pa_buffer_attr attr_{};
  // With the main loop locked:
  bool running_ = false;
  bool corked_ = false;
  int again_ = 0;          // frames at the end of the queue to be rendered again
  bool timed_ = false;     // the server's timing has come since the stream ran
  bool flushing_ = false;  // nothing is written until the server has flushed
  bool pipeWire_ = false;
  bool timeAfterWrite_ = true;  // the stream starts with the next write: time it then
  std::chrono::steady_clock::time_point timedAt_{};  // when timing was last asked for
  std::atomic<bool> lost_{false};
};

void PulseOutput::ContextChanged(pa_context* context, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) output->lost_ = true;
  pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseOutput::StreamChanged(pa_stream* stream, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) output->lost_ = true;
  pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseOutput::Requested(pa_stream*, size_t, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  if (output->running_ && !output->flushing_) output->Fill();
}

void PulseOutput::Timed(pa_stream*, int success, void* self) {
  // Only timing taken while the stream plays carries on from here.
  auto* output = static_cast<PulseOutput*>(self);
  const pa_timing_info* timing = pa_stream_get_timing_info(output->stream_);
  if (success && timing && timing->playing) output->timed_ = true;
}

void PulseOutput::Flushed(pa_stream*, int, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  output->flushing_ = false;
  if (output->running_) output->Fill();
}

void PulseOutput::Kicked(pa_mainloop_api* api, pa_defer_event* event, void* self) {
  auto* output = static_cast<PulseOutput*>(self);
  api->defer_free(event);
  output->kick_ = nullptr;
  if (output->running_ && !output->flushing_) output->Fill();
}

std::string PulseOutput::Open() {
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) return "pulseaudio: no main loop";
  pa_threaded_mainloop_set_name(loop_, "bke-audio");
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "bke");
  if (!context_) return "pulseaudio: no context";
  pa_context_set_state_callback(context_, &PulseOutput::ContextChanged, this);
  pa_threaded_mainloop_lock(loop_);
  const std::string why = Connect();
  pa_threaded_mainloop_unlock(loop_);
  return why;
}

std::string PulseOutput::Connect() {
  // No server is started for us: without one the game is silent.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return Why("connect");
  }
  if (pa_threaded_mainloop_start(loop_) < 0) return "pulseaudio: the main loop did not start";
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) break;
    if (!PA_CONTEXT_IS_GOOD(state)) return Why("connect");
    pa_threaded_mainloop_wait(loop_);
  }
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate_), 1};
  stream_ = pa_stream_new(context_, "PC speaker", &format, nullptr);
  if (!stream_) return Why("stream");
  pa_stream_set_state_callback(stream_, &PulseOutput::StreamChanged, this);
  pa_stream_set_write_callback(stream_, &PulseOutput::Requested, this);
  pa_buffer_attr want{};
  want.maxlength = static_cast<uint32_t>(-1);
  pipeWire_ = OnPipeWire();
  const double request = pipeWire_ ? kPipeWireRequestSeconds : kRequestSeconds;
  want.tlength = Bytes(std::max(pipeWire_ ? kPipeWireTargetSeconds : kTargetSeconds, 2 * request));
  want.prebuf = static_cast<uint32_t>(-1);  // the whole target: a start with no gap
  want.minreq = Bytes(request);
  want.fragsize = static_cast<uint32_t>(-1);
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING);
  if (pa_stream_connect_playback(stream_, nullptr, &want, flags, nullptr, nullptr) < 0) {
    return Why("stream");
  }
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_READY) break;
    if (!PA_STREAM_IS_GOOD(state)) return Why("stream");
    pa_threaded_mainloop_wait(loop_);
  }
  const pa_buffer_attr* have = pa_stream_get_buffer_attr(stream_);
  attr_ = have ? *have : want;
  lost_ = false;
  return "";
}

bool PulseOutput::OnPipeWire() {
  struct Asked {
    PulseOutput* output;
    bool done = false, pipeWire = false;
  } asked{this};
  auto told = [](pa_context*, const pa_server_info* info, void* self) {
    auto* answer = static_cast<Asked*>(self);
    answer->pipeWire = info && info->server_name && std::strstr(info->server_name, "PipeWire");
    answer->done = true;
    pa_threaded_mainloop_signal(answer->output->loop_, 0);
  };
  pa_operation* operation = pa_context_get_server_info(context_, told, &asked);
  if (!operation) return false;
  while (!asked.done && pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
    pa_threaded_mainloop_wait(loop_);
  }
  pa_operation_unref(operation);
  return asked.pipeWire;
}

void PulseOutput::Kick() {
  if (kick_) return;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  kick_ = api->defer_new(api, &PulseOutput::Kicked, this);
}

void PulseOutput::Run() {
  pa_threaded_mainloop_lock(loop_);
  running_ = true;
  if (corked_) {
    // The silence it holds is dropped, and the stream waits for a whole
    // queue before it plays: the new sound is the first heard. It is
    // written once the server has flushed, so that none of it is dropped.
    pa_operation* flush = pa_stream_flush(stream_, &PulseOutput::Flushed, this);
    flushing_ = flush != nullptr;
    if (flush) pa_operation_unref(flush);
    if (pa_operation* uncork = pa_stream_cork(stream_, 0, nullptr, nullptr)) {
      pa_operation_unref(uncork);
    }
    corked_ = false;
    // Timed afresh from the new start before any queue is written over.
    timed_ = false;
    timeAfterWrite_ = true;
  }
  // The server's first request may have come already: it is answered on
  // the main loop's thread, as every other.
  Kick();
  pa_threaded_mainloop_unlock(loop_);
}

bool PulseOutput::Rest() {
  pa_threaded_mainloop_lock(loop_);
  running_ = false;
  again_ = 0;
  // A corked stream gets no requests: the thread sleeps.
  if (pa_operation* cork = pa_stream_cork(stream_, 1, nullptr, nullptr)) {
    pa_operation_unref(cork);
  }
  corked_ = true;
  pa_threaded_mainloop_unlock(loop_);
  return true;
}

bool PulseOutput::RenderAgain(const std::function<int(int back)>& rollBack) {
  pa_threaded_mainloop_lock(loop_);
  // What the server has not read yet, less a margin for the request to
  // reach it before it reads there.
  const double unread = running_ && !corked_ && timed_ ? Unread() : -1;
  if (unread >= 0) {
    const double margin = pipeWire_ ? kPipeWireMargin : kMargin;
    const int back = static_cast<int>((unread - margin) * rate_) - again_;
    if (back > 0) {
      const int taken = rollBack(back);
      if (taken > 0) {
        again_ += taken;
        Kick();
      }
    }
  }
  pa_threaded_mainloop_unlock(loop_);
  return true;
}

double PulseOutput::Latency() {
  pa_usec_t latency = 0;
  int negative = 0;
  if (pa_stream_get_latency(stream_, &latency, &negative) != 0 || negative) return -1;
  return static_cast<double>(latency) / 1e6;
}

double PulseOutput::Unread() {
  const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
  const double latency = Latency();
  if (!timing || latency < 0) return -1;
  const double sink = static_cast<double>(timing->sink_usec) / 1e6;
  // PulseAudio's sink takes its latency's worth at a time.
  return latency - (pipeWire_ ? 1 : 2) * sink;
}

void PulseOutput::UpdateTiming() {
  if (pa_operation* update = pa_stream_update_timing_info(stream_, &PulseOutput::Timed, this)) {
    pa_operation_unref(update);
  }
}

double PulseOutput::HeardIn() {
  // From the server's timing, a tenth of a second old at most, carried
  // on by the local clock: an update with every request would double
  // the thread's wake-ups.
  const auto now = std::chrono::steady_clock::now();
  if (now - timedAt_ >= kTimingEvery) {
    UpdateTiming();
    timedAt_ = now;
  }
  return std::max(Latency(), 0.0);
}

void PulseOutput::WriteAgain(int frames) {
  size_t bytes = static_cast<size_t>(frames) * sizeof(float);
  void* data = nullptr;
  if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || !data ||
      bytes < static_cast<size_t>(frames) * sizeof(float)) {
    if (data) pa_stream_cancel_write(stream_);
    return;
  }
  // These frames end where the queue ends now.
  if (!render_(static_cast<float*>(data), frames,
               HeardIn() - static_cast<double>(frames) / rate_)) {
    pa_stream_cancel_write(stream_);
    return;
  }
  // Rendered late, they would meet PipeWire's layer read on past their
  // start, and it drops what it has read over: they follow the queue
  // instead, the run later but whole. PulseAudio instead has its sink
  // render again from them when it has read past their start (only the
  // tests' null sink is set not to).
  const bool ahead = !pipeWire_ || Unread() - static_cast<double>(frames) / rate_ >=
                                       kPipeWireMargin - kPipeWireMarginUsed;
  const int64_t back =
      ahead ? -static_cast<int64_t>(frames) * static_cast<int64_t>(sizeof(float)) : 0;
  pa_stream_write(stream_, data, static_cast<size_t>(frames) * sizeof(float), nullptr, back,
                  PA_SEEK_RELATIVE);
}

void PulseOutput::Fill() {
  if (again_ > 0) {
    WriteAgain(again_);
    again_ = 0;
  }
  bool wrote = false;
  for (;;) {
    size_t bytes = pa_stream_writable_size(stream_);
    if (bytes == static_cast<size_t>(-1) || bytes < sizeof(float)) break;
    void* data = nullptr;
    if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || !data) break;
    const int frames = Frames(static_cast<uint32_t>(bytes));
    // What is written now is heard once all that is written before it has
    // been: the stream's latency.
    render_(static_cast<float*>(data), frames, HeardIn());
    if (pa_stream_write(stream_, data, frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
      break;
    }
    wrote = true;
  }
  if (wrote && timeAfterWrite_) {
    UpdateTiming();
    timeAfterWrite_ = false;
  }
}

PulseOutput::~PulseOutput() {
  if (!loop_) return;
  pa_threaded_mainloop_stop(loop_);  // no callback runs after this
  if (kick_) pa_threaded_mainloop_get_api(loop_)->defer_free(kick_);
  if (stream_) {
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  pa_threaded_mainloop_free(loop_);
}

}  // namespace

std::unique_ptr<AudioOutput> OpenPulseOutput(int rate, AudioOutput::Render render,
                                             std::string& why) {
  auto output = std::make_unique<PulseOutput>(rate, std::move(render));
  why = output->Open();
  if (!why.empty()) return nullptr;
  return output;
}

}  // namespace bke
