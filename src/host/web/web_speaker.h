// The PC speaker on the page's sound device: each tone of the host's
// schedule becomes a change of one square-wave oscillator of Web Audio at
// an exact time of the audio clock. The browser synthesises the square
// band-limited on its audio thread, so the sound does not depend on when
// the game's thread gets its turns.
#pragma once

#include "host/speaker/tone_chain.h"

namespace bke {

class WebSpeaker {
 public:
  // A tone of `hz` from host time `at` for `seconds`, scheduled at host time
  // `now`. A tone that starts where the last one ends follows it on the
  // audio clock without a gap; any other starts a new run a little ahead of
  // the audio clock, so that the tones chained to it are scheduled before
  // they are due. Dropped while the page has no sound (not yet started,
  // or turned off).
  void StartTone(double now, double at, int hz, double seconds);
  // Silence from host time `at`.
  void Silence(double at);

 private:
  ToneChain chain_;
  double audioEnd_ = 0;  // the end of the chain's last tone on the audio clock
};

}  // namespace bke
