// What the speaker's synthesis costs: the processor time to render one
// second of a tone at 48 kHz, for the lowest pitch the speaker sounds and the
// pitches the other figures use. The audio thread spends it while a sound
// plays; fewer harmonics fit under a high tone, so low tones cost the most.
//
// Usage: bench_synth_cost
// Prints "synth_ms_per_s_F MILLISECONDS" for each pitch F (best of 5).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "host/speaker/speaker_pitch.h"
#include "host/speaker/square_synth.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 512;  // frames the SDL host asks for at a time

double MillisecondsPerSecond(double hz) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    bke::SquareSynth synth(kRate);
    synth.Play(0, hz, kRate);
    std::vector<float> buffer(kBuffer);
    const auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < kRate; done += kBuffer) synth.Render(buffer.data(), kBuffer);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() * kRate / ((kRate + kBuffer - 1) / kBuffer * kBuffer));
  }
  return best;
}

}  // namespace

int main() {
  for (int asked : {37, 510, 1000, 5467, 11718}) {
    std::printf("synth_ms_per_s_%d %.3f\n", asked, MillisecondsPerSecond(bke::SpeakerHz(asked)));
  }
}
