// The PC speaker on the page's sound device: each tone of the host's
// schedule becomes a change of one square-wave oscillator of Web Audio at
// an exact time of the audio clock. The browser synthesises the square
// band-limited on its audio thread, so the sound does not depend on when
// the game's thread gets its turns.
#pragma once

#include <vector>

#include "host/speaker/tone_chain.h"

namespace bke {

class WebSpeaker {
 public:
  // A tone of `hz` from host time `at` for `seconds`, scheduled at host time
  // `now`. A tone that starts where the last one ends follows it on the
  // audio clock without a gap, and is kept to be handed to the page with
  // the rest of its run (HandOver): a sound effect's 50 tones cost the page
  // two calls, not 50. Any other tone starts a new run a little ahead of
  // the audio clock, handed over at once, so that the tones chained to it
  // are handed over before they are due. Dropped while the page has no
  // sound (not yet started, or turned off).
  void StartTone(double now, double at, int hz, double seconds);
  // Silence from host time `at`.
  void Silence(double at);
  // Hands the kept tones to the page: before the host sleeps, and whenever
  // the first of them comes near its time (HandOverDue).
  void HandOver();
  // A kept tone will soon be due: its host time is past by more than a part
  // of the lead, which covers the time the page takes to hand it on.
  bool HandOverDue(double now) const;

 private:
  ToneChain chain_;
  double audioEnd_ = 0;  // the end of the chain's last tone on the audio clock
  // The tones kept: their start on the audio clock, pitch and length, as
  // the page takes them; and the host time of the first.
  std::vector<double> kept_;
  double firstKeptAt_ = 0;
};

}  // namespace bke
