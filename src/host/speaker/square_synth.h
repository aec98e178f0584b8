// The PC speaker as a sample stream: square waves on a sample-exact
// schedule, band-limited so that a high tone does not fold back into a
// whistle, through a DC-blocking filter. Free of SDL so that its samples are
// tested directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bke {

class SquareSynth {
 public:
  explicit SquareSynth(int sampleRate);

  int SampleRate() const { return rate_; }
  // Peak amplitude of the square's plateaus, 0 (silent) to 1.
  void SetLevel(float level) { level_ = level; }
  float Level() const { return level_; }
  // Samples rendered so far; the next sample rendered has this index.
  int64_t Position() const { return position_; }

  // Sounds a square wave at `hz` from sample position `start` for `length`
  // samples; both may have fractions, which carry into the next tone so a
  // run of tones does not drift. Whatever was scheduled from `start` on is
  // replaced. A start that has already been rendered becomes the next
  // sample. A tone that begins exactly where the one before it ends goes on
  // in the phase that one reached, as the PC timer does when it is given a
  // new divisor. Returns the start used.
  double Play(double start, double hz, double length);
  // Silence from sample position `at` (the next sample when that has passed).
  void Silence(double at);

  // Writes the next `count` samples, mono, -1..1.
  void Render(float* out, int count);

 private:
  struct Tone {
    double start, end;  // sample positions; the tone covers start <= n < end
    double hz;
    double phase;                     // the fundamental's phase, in cycles, at `start`
    int harmonics;                    // odd harmonics below the cut-off
    double stepCos = 1, stepSin = 0;  // one sample's turn of the fundamental
    uint64_t serial = 0;              // which tone this is, for the phasor below
  };
  void CutFrom(double at);
  bool AnyToCome() const { return first_ < tones_.size(); }
  // Moves past the tones that end by sample position `n`.
  void Finish(double n);
  // `count` samples of `t` from the next one, through the DC blocker.
  void RenderTone(const Tone& t, float* out, int count);

  int rate_;
  float level_ = 0.25f;
  int64_t position_ = 0;
  // About an effect's 50 at a time; a copy, kept for each buffer, is one
  // block. Those before `first_` have finished: they are dropped a batch at
  // a time, not one by one from the front of the vector.
  std::vector<Tone> tones_;
  std::size_t first_ = 0;
  Tone finished_{};  // the last tone that has finished playing
  bool anyFinished_ = false;
  double blockR_;  // DC blocker: y = x - x' + R y'
  double xPrev_ = 0, yPrev_ = 0;
  uint64_t lastSerial_ = 0;
  // The fundamental at the last sample rendered, of the tone `phasorTone_`,
  // good for `phasorLeft_` more samples.
  uint64_t phasorTone_ = 0;
  double phasorCos_ = 1, phasorSin_ = 0;
  int phasorLeft_ = 0;
};

}  // namespace bke
