// How long a click on an empty cell takes to become a mark in screen memory
// on the SDL host. The designed pacing is the confirming sound effect that
// plays before the mark: 50 tones of one note-timer period, about 86 ms; the
// goal is at most one display frame more.
//
// Runs the real game on the SDL host (under Xvfb, or SDL_VIDEODRIVER=offscreen)
// and plays its input from inside the host: through the title and the menus
// into a match of two persons, then clicks cells one by one and times each.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "stepped_host.h"

namespace bke {
namespace {

constexpr int kCells[] = {1, 4, 2, 5, 6, 3, 7, 9};  // no line is completed before the last
constexpr double kFirstClick = 9.0;                 // the coin toss and its wait are over by then
constexpr double kBetweenClicks = 1.0;

int CellX(int cell) { return 119 * ((cell - 1) % 3 + 1) + 163; }
int CellY(int cell) { return 119 * ((cell - 1) / 3 + 1) - 10; }

// The SDL host, with the player's input played in at its times and every
// call checking whether the awaited mark has reached screen memory.
class TimingHost : public SteppedHost {
 public:
  using SteppedHost::SteppedHost;
  std::vector<double> delays;

 private:
  double Step(Machine& m) override {
    const double now = Now();
    if (waiting_ &&
        m.screen.pixels[CellY(kCells[next_ - 1]) * 640 + CellX(kCells[next_ - 1])] == 0) {
      delays.push_back(now - clickedAt_);
      waiting_ = false;
    }
    if (keys_ < 3 && now > KeyAt(keys_)) m.PushKey(std::string(1, " ss"[keys_++]));
    const double due = kFirstClick + next_ * kBetweenClicks;
    if (!waiting_ && next_ < std::size(kCells) && now > due) {
      m.MovePointer(CellX(kCells[next_]), CellY(kCells[next_]));
      m.ChangeButtons(1);
      m.ChangeButtons(0);
      clickedAt_ = now;
      waiting_ = true;
      ++next_;
    }
    if (!waiting_ && next_ == std::size(kCells) && now > due) m.RequestQuit();
    return keys_ < 3 ? KeyAt(keys_) : kFirstClick + next_ * kBetweenClicks;
  }
  static double KeyAt(int k) { return 0.3 + k * 0.5; }

  int keys_ = 0;
  size_t next_ = 0;
  bool waiting_ = false;
  double clickedAt_ = 0;
};

}  // namespace
}  // namespace bke

int main() {
  const std::unique_ptr<bke::TimingHost> played = bke::PlayGameUnder<bke::TimingHost>();
  if (!played) return 1;
  bke::TimingHost& host = *played;
  if (host.delays.size() != std::size(bke::kCells)) {
    std::fprintf(stderr, "click_to_mark: %zu of %zu marks seen\n", host.delays.size(),
                 std::size(bke::kCells));
    return 1;
  }
  // One figure a line, as bench/run reads them.
  std::sort(host.delays.begin(), host.delays.end());
  std::printf("click_to_mark_worst_ms %.2f\n", host.delays.back() * 1000);
  std::printf("click_to_mark_median_ms %.2f\n", host.delays[host.delays.size() / 2] * 1000);
  return 0;
}
