// Looking at screen memory: single pixels, the box a colour covers, and
// regions compared with pictures drawn by the game's own operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/machine.h"

namespace bke {

// A rectangle of pixels, both corners included; all -1 for no pixels at all.
struct Box {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b);

// The palette index of one pixel of the current screen.
int PixelAt(int x, int y);

// How many pixels of the whole screen hold `colour`.
int CountColour(uint8_t colour);

// The smallest box holding every pixel of `colour`; Box{} when none does.
Box BoundsOf(uint8_t colour);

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

}  // namespace bke
