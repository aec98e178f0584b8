// The host's tone schedule, in host seconds, turned into the synthesizer's
// sample positions. Free of SDL so that the timing is tested on its own;
// the SDL speaker calls it with the audio device locked.
#pragma once

#include <array>

#include "host/speaker/square_synth.h"
#include "host/speaker/tone_chain.h"

namespace bke {

class ToneSchedule {
 public:
  // A new run of tones starts ahead of the device's clock so that the tones
  // chained to it are scheduled before the device renders them: by
  // `margin` samples when the caller hands its tones over ahead of their
  // time, else (each tone handed over as the one before ends) by one
  // device buffer of `buffer` samples and `margin` for a tone handed over
  // a little late; the first run on a device by two buffers more from
  // where it started, as it then fills two or three buffers at once. `handsAhead`: what a
  // schedule before this one learnt of the caller.
  ToneSchedule(SquareSynth& synth, double buffer, double margin, bool handsAhead)
      : synth_(synth), buffer_(buffer), margin_(margin), handsAhead_(handsAhead) {}
  // Whether the caller hands its tones over ahead of their time.
  bool HandsAhead() const { return handsAhead_; }
  // The device renders nothing until the first run has been handed over:
  // that run starts `lead` samples after the device's first sample, not a
  // start burst ahead.
  void DeviceWaitsForFirstRun(double lead) {
    deviceWaits_ = true;
    firstLead_ = lead;
  }

  // The device begins to render its next buffer at host time `hostTime`.
  // A new run of tones is placed from this clock, where the device is now,
  // not from how far it has rendered ahead of that (a sound server keeps
  // buffers queued).
  void Rendering(double hostTime);
  // The caller was held up until host time `until` (the device opening), so
  // the tone it hands over after the next may start a new run where it
  // meant the old one to go on: a tone starting by then follows on.
  void HeldUp(double until) {
    heldUpUntil_ = until;
    heldUpTones_ = 2;
  }

  // A tone of `hz` from host time `at` for `seconds`, scheduled at host time
  // `now`. A tone that starts where the last one ends follows it sample
  // for sample; any other starts a new run.
  void StartTone(double now, double at, int hz, double seconds);
  // Whether a tone from host time `at` starts a new run, not following on
  // from the one before.
  bool StartsRun(double at) const { return !chain_.Follows(at) && !GoesOnAfterHoldUp(at); }
  // Silence from host time `at`.
  void Silence(double at);
  // Samples still to be rendered before what is scheduled has ended
  // (negative once it has).
  double SamplesLeft() const { return endSample_ - static_cast<double>(synth_.Position()); }

 private:
  double SampleAt(double hostTime) const;
  // A tone that starts afresh because we held the caller up goes on where
  // the chain ends.
  bool GoesOnAfterHoldUp(double at) const;
  // Where a new run of tones handed over at host time `now` starts.
  double RunStart(double now) const;

  SquareSynth& synth_;
  double buffer_, margin_;
  bool handsAhead_;  // the last chained tone came a buffer or more ahead
  // Host time `anchorTime_` is sample position `anchorSample_`; set at the
  // first tone of each run, so the device's clock cannot drift away from
  // the host's over a session.
  double anchorTime_ = 0, anchorSample_ = 0;
  ToneChain chain_;
  double endSample_ = -1e18;  // where the last sound scheduled ends
  double heldUpUntil_ = -1;
  int heldUpTones_ = 0;  // the held-up tone and the one after it
  // The device's latest buffers: at host time `time` it began rendering at
  // sample `sample`.
  struct Tick {
    double time, sample;
  };
  std::array<Tick, 8> ticks_{};
  int tickCount_ = 0;
  bool placed_ = false;  // a run has been placed on this device
  bool deviceWaits_ = false;
  double firstLead_ = 0;
};

}  // namespace bke
