// How long the speaker takes to open the audio device for the first tone
// after a silence (it closes the device when silent). A tone scheduled then
// still starts on time as long as the opening takes less than the lead with
// which a new run of tones is scheduled (two device buffers, 21 ms).
//
// Usage: bench_audio_open [OPENINGS]  (the driver: SDL_AUDIODRIVER)
// Prints "audio_first_open_ms" (the first opening, which also starts the
// driver), "audio_open_ms MEDIAN" and "audio_open_worst_ms WORST" of the
// openings after it.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/sdl/monotonic_clock.h"
#include "host/sdl/sdl_speaker.h"

int main(int argc, char** argv) {
  const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const double start = bke::MonotonicSeconds();
  auto now = [start] { return bke::MonotonicSeconds() - start; };
  double first = -1;
  std::vector<double> times;
  {
    bke::SdlSpeaker speaker(25, now);
    for (int i = 0; i <= openings; ++i) {
      const double before = now();
      speaker.StartTone(before, 1000, 0.01);  // opens the device
      const double took = now() - before;
      if (!speaker.HasDevice()) {
        std::fprintf(stderr, "bench_audio_open: no audio device\n");
        return 1;
      }
      if (i == 0) {
        first = took;
      } else {
        times.push_back(took);
      }
      speaker.Housekeep(now() + bke::SpeakerControl::kCloseAfter + 1);  // closes it
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("audio_first_open_ms %.3f\n", first * 1000);
  std::printf("audio_open_ms %.3f\n", times[times.size() / 2] * 1000);
  std::printf("audio_open_worst_ms %.3f\n", times.back() * 1000);
  SDL_Quit();
  return 0;
}
