#include "host/picture/shown_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace bke::testing {
namespace {

constexpr int kWidth = GraphicsScreen::kWidth;
constexpr int kHeight = GraphicsScreen::kHeight;

// Gives a pixel another colour.
void Flip(GraphicsScreen& s, int x, int y) { s.pixels[y * kWidth + x] ^= 8; }

// A screen that was sent whole, as a window shows it after a whole present.
struct Sent {
  Sent() {
    for (int i = 0; i < kWidth * kHeight; ++i) screen->pixels[i] = static_cast<uint8_t>(i % 16);
    shown->SendAll(*screen);
  }
  std::unique_ptr<GraphicsScreen> screen = std::make_unique<GraphicsScreen>();
  std::unique_ptr<ShownScreen> shown = std::make_unique<ShownScreen>();
};

TEST(ShownScreen, SendsTheSmallestRectangleOfTheAreaThatHoldsEveryChange) {
  struct Case {
    const char* what;
    ScreenRect area;
    std::vector<std::pair<int, int>> changed;  // pixels given another colour
    ScreenRect sent;
  };
  const Case cases[] = {
      {"nothing differs", {0, 0, 640, 35}, {}, {}},
      {"one pixel", {0, 0, 640, 35}, {{300, 7}}, {300, 7, 301, 8}},
      {"two pixels span rows and columns",
       {0, 0, 640, 35},
       {{310, 20}, {290, 5}},
       {290, 5, 311, 21}},
      {"the area's corners", {10, 10, 20, 30}, {{10, 10}, {19, 29}}, {10, 10, 20, 30}},
      {"a change outside the area is not its", {10, 10, 20, 30}, {{25, 15}}, {}},
      {"an area beyond the screen is clipped",
       {630, 470, 700, 500},
       {{639, 479}},
       {639, 479, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sent s;
    for (auto [x, y] : c.changed) Flip(*s.screen, x, y);
    EXPECT_EQ(s.shown->Send(*s.screen, c.area), c.sent);
  }
}

TEST(ShownScreen, SendsEachChangeOnce) {
  Sent s;
  // Drawn over and back: nothing to send.
  Flip(*s.screen, 5, 5);
  Flip(*s.screen, 5, 5);
  EXPECT_TRUE(s.shown->Send(*s.screen, {0, 0, 640, 480}).Empty());
  Flip(*s.screen, 5, 5);
  EXPECT_EQ(s.shown->Send(*s.screen, {0, 0, 640, 480}), (ScreenRect{5, 5, 6, 6}));
  EXPECT_TRUE(s.shown->Send(*s.screen, {0, 0, 640, 480}).Empty());
  // Overlapping areas: the second finds the first's pixels sent.
  Flip(*s.screen, 50, 50);
  Flip(*s.screen, 60, 50);
  EXPECT_EQ(s.shown->Send(*s.screen, {40, 40, 55, 55}), (ScreenRect{50, 50, 51, 51}));
  EXPECT_EQ(s.shown->Send(*s.screen, {45, 45, 70, 70}), (ScreenRect{60, 50, 61, 51}));
  // Sent whole: nothing differs any more.
  Flip(*s.screen, 100, 100);
  s.shown->SendAll(*s.screen);
  EXPECT_TRUE(s.shown->Send(*s.screen, {0, 0, 640, 480}).Empty());
}

}  // namespace
}  // namespace bke::testing
