// Shared helpers for tests that drive the game through the scripted host:
// a fixture with a fresh machine, golden pictures, and region comparisons
// against text drawn by the real font.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/machine.h"

namespace bke {

// The scripted host, with a hook that sees every tone as it starts, so that
// a test can look at the screen at the moment a sound is played.
class TestHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  std::function<void(int hz)> onTone;
  void StartTone(double at, int hz, double seconds) override;
};

// Every test starts on the machine as Start-up leaves it: the real font
// loaded, the graphics screen cleared, palette entries 13 and 6 changed,
// game state at its start values, the pointer hidden, virtual time 0 at noon.
// A wait still running after 3600 virtual seconds ends with ScriptEnded.
class ScriptedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  TestHost host;
};

// A rectangle of pixels, both corners included.
struct Box {
  int x1, y1, x2, y2;
};

// The pixels a text covers when DrawFontText draws it at (x, y): at scale s
// from x to x + (n - 1) * (8s + spacing) + 8s across and y to y + 16s down.
Box TextBox(const std::string& text, int16_t x, int16_t y, float scale, int16_t spacing = 1);

// A picture drawn with the game's own operations on a screen of its own,
// to compare regions of the real screen with.
class Scratch {
 public:
  explicit Scratch(int background);  // every pixel `background`
  static Scratch OfScreen();         // a copy of the current screen

  Scratch& Text(const std::string& text, int16_t x, int16_t y, float scale, int colour,
                int16_t spacing = 1);
  Scratch& Fill(Box box, int colour);

  GraphicsScreen screen;
};

// Whether `region` of `actual` (the current screen by default) equals that of
// `expected`; the failure message counts the differences and shows the first.
::testing::AssertionResult SameRegion(const Scratch& expected, Box region,
                                      const GraphicsScreen& actual = machine.screen);

// Whether the screen shows `text` drawn at (x, y) in `colour` over a plain
// `background`, exactly on the pixels of TextBox.
::testing::AssertionResult ShowsText(const std::string& text, int16_t x, int16_t y, float scale,
                                     int colour, int background, int16_t spacing = 1,
                                     const GraphicsScreen& actual = machine.screen);

// Whether every pixel of `region` has `colour`.
::testing::AssertionResult AllColour(Box region, int colour,
                                     const GraphicsScreen& actual = machine.screen);

// Compares `screen` as PNG, byte for byte, with tests/golden/<name>.png.
// Run the tests with BKE_UPDATE_GOLDEN=1 in the environment to write the
// pictures instead (then look at each one before committing it). On a
// mismatch the picture is left as <name>.actual.png in the working directory.
void ExpectGolden(const std::string& name, const GraphicsScreen& screen = machine.screen,
                  std::source_location where = std::source_location::current());

// The sound effects among the recorded tones, in order: one number per run
// of 50 tones, known by its first tone (510 Hz effect 1, 11718 Hz effect 5,
// 532 Hz effect 6); 0 for a tone that starts none of them.
std::vector<int> Sounds(const std::vector<ScriptedHost::Tone>& tones);

// Host time `t` in clock ticks since midnight (not rounded): a time on a
// tick gives a whole number.
double ClockTicks(double t, double timeOfDay = 43200.0);

}  // namespace bke
