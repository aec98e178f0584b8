// A burst of clicks on a taken cell, then Esc: how long the game takes to
// answer, on the SDL host. A thousand clicks in 1.3 s on the centre cell of
// a two-person match, then Esc every 0.2 s until the menu is up; the figure
// is the time from the end of the burst to the menu.
//
// Runs the real game (under Xvfb, or SDL_VIDEODRIVER=offscreen) with its
// input played in from inside the host.
#include <cstdio>
#include <memory>
#include <string>

#include "stepped_host.h"

namespace bke {
namespace {

constexpr int kCentreX = 401, kCentreY = 228;  // cell 5
constexpr double kFirstClick = 9.0;            // the coin toss and its wait are over by then
constexpr double kBurstStart = 10.0;
constexpr int kClicks = 1000;
constexpr double kClickEvery = 1.3 / kClicks;
constexpr double kBurstEnd = kBurstStart + kClicks * kClickEvery;
constexpr double kEscEvery = 0.2;
constexpr double kGiveUp = 120;  // seconds after the burst

// The menu is the one screen with colour 3 at (30, 210).
bool OnMenu(const Machine& m) { return m.screen.pixels[210 * 640 + 30] == 3; }

class BurstHost : public SteppedHost {
 public:
  using SteppedHost::SteppedHost;
  double answeredAfter = -1;

 private:
  double Step(Machine& m) override {
    const double now = Now();
    if (keys_ < 3 && now > KeyAt(keys_)) m.PushKey(std::string(1, " ss"[keys_++]));
    if (keys_ < 3) return KeyAt(keys_);
    if (!placed_) {
      if (now < kFirstClick) return kFirstClick;
      Click(m);  // the centre is taken
      placed_ = true;
    }
    while (clicks_ < kClicks && now >= ClickAt(clicks_)) {
      Click(m);
      ++clicks_;
    }
    if (clicks_ < kClicks) return ClickAt(clicks_);
    if (OnMenu(m) && now > kBurstEnd) {
      if (answeredAfter < 0) answeredAfter = now - kBurstEnd;
      m.RequestQuit();
      return now;
    }
    if (now > kBurstEnd + kGiveUp) m.RequestQuit();
    if (now >= nextEsc_) {
      m.PushKey("\x1b");
      nextEsc_ = now + kEscEvery;
    }
    return nextEsc_;
  }
  static double KeyAt(int k) { return 0.3 + k * 0.5; }
  static double ClickAt(int i) { return kBurstStart + i * kClickEvery; }
  static void Click(Machine& m) {
    m.MovePointer(kCentreX, kCentreY);
    m.ChangeButtons(1);
    m.ChangeButtons(0);
  }

  int keys_ = 0;
  bool placed_ = false;
  int clicks_ = 0;
  double nextEsc_ = kBurstEnd;
};

}  // namespace
}  // namespace bke

int main() {
  const std::unique_ptr<bke::BurstHost> played = bke::PlayGameUnder<bke::BurstHost>();
  if (!played) return 1;
  bke::BurstHost& host = *played;
  if (host.answeredAfter < 0) {
    std::fprintf(stderr, "click_burst: no menu within %.0f s of the burst\n", bke::kGiveUp);
    return 1;
  }
  std::printf("burst_to_menu_ms %.1f\n", host.answeredAfter * 1000);
  return 0;
}
