// The tones of the SDL host as they leave it: played through SDL's disk
// audio driver, which writes the samples to a file in real time, then
// measured there. Four tones show the pitch (by rising zero crossings,
// against 1193180 / (1193180 div f)); a run of 50 tones of 0.025 ticks shows
// that the run sounds back to back for 50 x 2048 / 1193180 s.
//
// Usage: bench_tone_capture [FILE]  (default: a file in the temporary directory)
// Prints "capture_hz_F MEASURED EXPECTED" for each tone and
// "capture_run_ms MEASURED EXPECTED".
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "host/speaker/speaker_pitch.h"
#include "platform/machine.h"
#include "platform/speaker.h"

namespace {

constexpr int kRate = 48000;  // what the host asks for; the disk driver grants it
constexpr int kTones[] = {510, 1000, 5467, 11718};

struct Segment {
  size_t begin, end;  // samples
};

// Stretches of sound separated by at least 10 ms of silence.
std::vector<Segment> Segments(const std::vector<float>& s) {
  std::vector<Segment> out;
  const size_t gap = kRate / 100;
  size_t lastLoud = 0;
  bool open = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) < 0.01f) continue;
    if (!open || i - lastLoud > gap) {
      if (open) out.back().end = lastLoud + 1;
      out.push_back({i, i + 1});
      open = true;
    }
    lastLoud = i;
  }
  if (open) out.back().end = lastLoud + 1;
  return out;
}

// The pitch over the middle 80% of a segment, from rising zero crossings
// placed between samples by linear interpolation.
double Pitch(const std::vector<float>& s, const Segment& seg) {
  const size_t length = seg.end - seg.begin;
  const size_t from = seg.begin + length / 10, to = seg.end - length / 10;
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * kRate / (last - first) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = argc > 1 ? argv[1]
                                    : (std::filesystem::temp_directory_path() /
                                       ("bke-capture-" + std::to_string(::getpid()) + ".raw"))
                                          .string();
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);  // the sound needs no visible window
  {
    std::unique_ptr<bke::Host> host = bke::OpenSdlHost();
    if (!host) return 1;
    bke::ResetMachine(*host);
    bke::Machine& m = bke::machine;
    host->WaitUntil(0.3, m);
    for (int hz : kTones) {
      bke::PlayTone(hz, 5.0f);  // 165 note-timer periods, 0.28 s
      host->WaitUntil(m.toneEnd + 0.15, m);
    }
    for (int i = 1; i <= 50; ++i) bke::PlayTone(500 + 10 * i, 0.025f);
    host->WaitUntil(m.toneEnd + 0.3, m);  // until the device has written it all
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  std::filesystem::remove(file);

  const std::vector<Segment> segments = Segments(samples);
  if (segments.size() != std::size(kTones) + 1) {
    std::fprintf(stderr,
                 "bench_tone_capture: %zu stretches of sound in %zu samples, expected %zu\n",
                 segments.size(), samples.size(), std::size(kTones) + 1);
    return 1;
  }
  for (size_t i = 0; i < std::size(kTones); ++i) {
    std::printf("capture_hz_%d %.2f %.2f\n", kTones[i], Pitch(samples, segments[i]),
                bke::SpeakerHz(kTones[i]));
  }
  const Segment run = segments.back();
  std::printf("capture_run_ms %.3f %.3f\n", (run.end - run.begin) * 1000.0 / kRate,
              50 * bke::kNotePeriod * 1000.0);
  return 0;
}
