// The PC speaker on an audio device: libpulse's when a PulseAudio server
// answers (PulseAudio, PipeWire's PulseAudio layer), libpipewire's when
// PipeWire's driver is asked for, libasound's when ALSA's is, else SDL's.
//
// An audio thread wakes for every buffer, even while nothing sounds, so the
// device runs only while there is something to sound: it opens (or a
// device at rest runs again) for the first tone after a silence, and closes
// or rests once the speaker has been silent for a while (SpeakerControl
// decides when). A device that
// cannot be opened, or is lost, leaves the game silent, never failing, and
// is tried again, so the sound comes back with the sound server.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "host/desktop/speaker_control.h"
#include "host/sdl/audio_output.h"
#include "host/speaker/square_synth.h"
#include "host/speaker/synth_history.h"
#include "host/speaker/tone_schedule.h"

namespace bke {

class SdlSpeaker {
 public:
  // Opens no device yet, but connects the device of its own (libpulse's or
  // libpipewire's), where a server answers, on a thread of its own, and
  // rests it: the first sound then need not wait for that. `now` is the
  // host's clock.
  SdlSpeaker(int volume, std::function<double()> now);
  // Lets what is scheduled sound to its end (a bounded wait), then closes.
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  bool HasDevice() const { return output_ != nullptr; }
  void StartTone(double at, int hz, double seconds);
  void Silence(double at);
  // Input came: a sound may follow it, so a device closed after a recent
  // sound opens now, not tens of milliseconds into the sound, and an open
  // one stays open (SpeakerControl bounds both).
  void InputCame(double now);
  // Unmuting after a failed open tries to open the device at once.
  void SetMuted(bool muted);
  bool Muted() const { return control_.Muted(); }

  // When the device is due to be closed (+infinity while it is closed):
  // the host wakes for it even when it has no other reason to.
  double HousekeepingDueAt() const { return control_.CloseDueAt(); }
  // Closes the device once it is due, or once it is lost.
  void Housekeep(double now);

 private:
  // On the device's thread: `frames` samples, heard `heardIn` from now;
  // false when samples to be rendered again are not (AudioOutput::Render).
  bool Render(float* out, int frames, double heardIn);
  // Opens the device if it should be; false when it is not open after.
  bool Open(double now);
  // Runs the device at rest, else opens the device of our own that SDL's
  // audio driver allows (see the top of this file), else SDL's; "" on
  // success, otherwise why not.
  std::string OpenDevice();
  AudioOutput::Render RenderFunction();
  void CloseDevice();
  bool Lost() const;
  void Tell(const std::string& line) const;
  // Waits, at most `limit` seconds, until what is scheduled has been played.
  void Drain(double limit);
  // A new device waits for its first run before it renders anything; this
  // lets it go. Called with `mutex_` held.
  void Start();
  // A new run of tones from host time `at` on an open device: what it has
  // queued but not played yet is rendered again with the run in it, where
  // the device can, so that the run starts close to what is heard.
  void RenderAgainFor(double at);

  std::function<double()> now_;
  SpeakerControl control_;
  std::unique_ptr<AudioOutput> output_;
  // A device at rest, still connected: it runs again sooner than a new one
  // opens.
  std::unique_ptr<AudioOutput> resting_;
  // Connects the first device at rest while the game starts.
  std::thread connecting_;
  std::unique_ptr<SquareSynth> synth_;
  std::unique_ptr<ToneSchedule> schedule_;
  SynthHistory history_;       // the synthesizer at its latest buffers
  bool keepsHistory_ = false;  // only for a device that renders again
  bool handsAhead_ = false;    // what the schedules so far learnt of the game
  // The schedule and the synthesizer are shared with the audio callback.
  // Not SDL's device lock: SDL holds that around the callback, which waits
  // for the first run, handed over under this one.
  std::mutex mutex_;
  std::condition_variable started_;
  bool starting_ = false;  // the device waits for its first run
  bool again_ = false;     // or for a run to render its queue again with
  // How much of the run must be handed over before the device goes on, in
  // samples.
  double startCover_ = 0;
};

}  // namespace bke
