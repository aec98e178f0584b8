// The wall-clock length of a run of 50 tones of 0.025 clock ticks, the
// sound effects' tones, played with PlayTone on a host. Each lasts one
// period of the note timer, so the run should take 50 x 2048 / 1193180 s
// (85.8 ms).
//
// Usage: bench_tone_run sdl|scripted [RUNS]
// Prints "tone_run_ms MEDIAN", "tone_run_worst_ms WORST" (the run farthest
// from 85.8 ms) and, for the scripted host, "tone_run_wall_ms" (the real
// time all its virtual runs took).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "host/sdl/sdl_host.h"
#include "platform/machine.h"
#include "platform/speaker.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kExpectedMs = 50 * 2048.0 / 1193180.0 * 1000.0;

struct Length {
  double wallMs, hostMs;
};

// One run on the machine's host: the rising whistle, 510 Hz to 1000 Hz,
// until its last tone has ended and the game next looks at its input (an
// idle), the first moment that shows how long the run held the game: the
// host may owe the waits between the tones.
Length Run() {
  bke::Host& host = *bke::machine.host;
  host.WaitUntil(host.Now() + 0.2, bke::machine);  // a gap before, so the run starts afresh
  const Clock::time_point wallStart = Clock::now();
  const double hostStart = host.Now();
  for (int i = 1; i <= 50; ++i) bke::PlayTone(500 + 10 * i, 0.025f);
  host.WaitUntil(bke::machine.toneEnd, bke::machine);
  host.Idle(host.Now(), bke::machine);
  return {std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count(),
          (host.Now() - hostStart) * 1000.0};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "";
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::unique_ptr<bke::Host> host;
  if (which == "sdl") {
    host = bke::OpenSdlHost();
    if (!host) return 1;
  } else if (which == "scripted") {
    host = std::make_unique<bke::ScriptedHost>();
  } else {
    std::fprintf(stderr, "usage: bench_tone_run sdl|scripted [RUNS]\n");
    return 2;
  }
  bke::ResetMachine(*host);
  std::vector<double> lengths;
  double worst = kExpectedMs;
  const Clock::time_point wallStart = Clock::now();
  for (int r = 0; r < runs; ++r) {
    const Length length = Run();
    // The SDL host's time is the real one; the scripted host's is virtual.
    const double ms = which == "sdl" ? length.wallMs : length.hostMs;
    lengths.push_back(ms);
    if (std::abs(ms - kExpectedMs) > std::abs(worst - kExpectedMs)) worst = ms;
  }
  std::sort(lengths.begin(), lengths.end());
  std::printf("tone_run_ms %.3f\n", lengths[lengths.size() / 2]);
  std::printf("tone_run_worst_ms %.3f\n", worst);
  if (which == "scripted") {
    std::printf("tone_run_wall_ms %.3f\n",
                std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count());
  }
  return 0;
}
