// The main thread's CPU while sound effects play: the winning bar, which
// grows in 18 steps of sound 6 (50 tones of 1.7 ms each), on the SDL host.
//
// Runs the real game (under Xvfb, or SDL_VIDEODRIVER=offscreen) with its
// keys played in from inside the host: through the title and the menus into
// a match of two persons, then three games won on the top row. The CPU is
// counted from the moment a bar begins to the first idle after it, when the
// game shows the winner and waits.
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "state/game_state.h"
#include "stepped_host.h"
#include "thread_cpu.h"

namespace bke {
namespace {

// The title, SPELEN, SPELER vs SPELER, the coin toss skipped and its wait
// ended, then the top row for whoever begins; after each win a key ends the
// winner's wait and the winner begins the next game on the top row again.
constexpr const char* kKeys = " ssxx14253x14253x14253";
constexpr int kGames = 3;
constexpr double kKeyEvery = 0.3;

class BarHost : public SteppedHost {
 public:
  using SteppedHost::SteppedHost;

  // Keys are played in only here, when the game waits, one at a time: so a
  // bar always ends in an idle, never in a key already typed.
  void Idle(double until, Machine& m) override {
    if (barStart_ >= 0) {  // the bar is finished: the game waits
      cpu += ThreadCpuSeconds() - cpuStart_;
      seconds += Now() - barStart_;
      barStart_ = -1;
      if (++bars == kGames) m.RequestQuit();
    }
    const std::string keys = kKeys;
    if (next_ < keys.size() && Now() >= nextKeyAt_) {
      m.PushKey(std::string(1, keys[next_++]));
      nextKeyAt_ = Now() + kKeyEvery;
    }
    SteppedHost::Idle(until, m);
  }

  double cpu = 0, seconds = 0;
  int bars = 0;

 private:
  double Step(Machine&) override {
    if (gameOver == 1 && !over_) {  // a bar has just begun
      barStart_ = Now();
      cpuStart_ = ThreadCpuSeconds();
    }
    over_ = gameOver == 1;
    return next_ < std::string(kKeys).size() ? nextKeyAt_ : std::numeric_limits<double>::infinity();
  }

  size_t next_ = 0;
  double nextKeyAt_ = 0.3;
  bool over_ = false;
  double barStart_ = -1, cpuStart_ = 0;
};

}  // namespace
}  // namespace bke

int main() {
  const std::unique_ptr<bke::BarHost> played = bke::PlayGameUnder<bke::BarHost>();
  if (!played) return 1;
  bke::BarHost& host = *played;
  if (host.bars != bke::kGames) {
    std::fprintf(stderr, "effect_cpu: %d of %d bars seen\n", host.bars, bke::kGames);
    return 1;
  }
  std::printf("effect_cpu_percent %.2f\n", host.cpu / host.seconds * 100);
  std::printf("effect_seconds %.3f\n", host.seconds);
  return 0;
}
