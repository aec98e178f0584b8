/*
 * Checks screen memory by drawing the expected picture with the game's own operations and
 * comparing palette indices pixel by pixel. Those operations draw on machine.screen, so a Scratch
 * lends its picture to the machine for the length of each drawing. ShowsText and AllColour both
 * build such a picture and leave the comparison to SameRegion.
 */
#include "support/screen_compare.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "font/font.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "state/game_state.h"

namespace bke {
namespace {

// Pixels lie row after row, so (5, 2) is at 2 * kWidth + 5. Nothing checks the range here; callers
// must keep x and y on the screen.
int At(const GraphicsScreen& s, int x, int y) {
  return s.pixels[static_cast<size_t>(y) * GraphicsScreen::kWidth + x];
}

// Runs `draw` with the scratch picture standing in for screen memory.
template <class Draw>
void DrawOn(GraphicsScreen& picture, Draw draw) {
  // The swap exchanges the whole screen, palette included, so `draw` must reach the picture
  // through machine.screen and not through `picture`, which holds the real screen meanwhile.
  std::swap(machine.screen, picture);
  // The drawing colour belongs to the machine, not to the screen, so the swap does not protect it;
  // without this a comparison would change what the game draws next.
  const int colour = machine.drawColour;
  draw();
  machine.drawColour = colour;
  std::swap(machine.screen, picture);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

int PixelAt(int x, int y) { return At(machine.screen, x, y); }

int CountColour(uint8_t colour) {
  return static_cast<int>(
      std::count(machine.screen.pixels.begin(), machine.screen.pixels.end(), colour));
}

Box BoundsOf(uint8_t colour) {
  Box b;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
      if (PixelAt(x, y) != colour) continue;
      // -1 marks a box with no pixel yet; the first match sets all four sides, since std::min
      // against -1 would never move off it.
      if (b.x1 < 0) b = {x, y, x, y};
      b.x1 = std::min(b.x1, x);
      b.x2 = std::max(b.x2, x);
      b.y1 = std::min(b.y1, y);
      b.y2 = std::max(b.y2, y);
    }
  }
  return b;
}

// Two characters at (10, 20) with scale 1.5 and spacing 1: advance 13, width 12, so the box runs
// from (10, 20) to (35, 44). The last character adds its width without the spacing.
Box TextBox(const std::string& text, int16_t x, int16_t y, float scale, int16_t spacing) {
  const int n = static_cast<int>(text.size());
  const int advance = static_cast<int>(std::lrint(8 * scale + spacing));
  const int width = static_cast<int>(std::lrint(8 * scale));
  return {x, y, x + (n - 1) * advance + width, y + static_cast<int>(std::lrint(16 * scale))};
}

Scratch::Scratch(int background) {
  screen.pixels.fill(static_cast<uint8_t>(background));
  screen.palette = machine.screen.palette;
}

Scratch Scratch::OfScreen() {
  // The background 0 is only there to satisfy the constructor; the copy replaces every pixel.
  Scratch s(0);
  s.screen = machine.screen;
  return s;
}

Scratch& Scratch::Text(const std::string& text, int16_t x, int16_t y, float scale, int colour,
                       int16_t spacing) {
  DrawOn(screen, [&] {
    SetDrawColor(colour);
    DrawFontText(text, x, y, spacing, scale, 0);
  });
  return *this;
}

Scratch& Scratch::Fill(Box box, int colour) {
  DrawOn(screen, [&] {
    FillBox(static_cast<float>(box.x1), static_cast<float>(box.y1), static_cast<float>(box.x2),
            static_cast<float>(box.y2), colour);
  });
  return *this;
}

::testing::AssertionResult SameRegion(const Scratch& expected, Box region,
                                      const GraphicsScreen& actual) {
  // The region is clipped to the screen, so parts outside it are not compared, and a region wholly
  // outside counts as equal. Palettes are not compared either.
  long differences = 0;
  std::ostringstream first;
  for (int y = std::max(region.y1, 0); y <= std::min(region.y2, GraphicsScreen::kHeight - 1); ++y) {
    for (int x = std::max(region.x1, 0); x <= std::min(region.x2, GraphicsScreen::kWidth - 1);
         ++x) {
      const int want = At(expected.screen, x, y), got = At(actual, x, y);
      if (want == got) continue;
      // The count goes up at every difference, but only the first one, in row order, is described.
      if (differences++ == 0) {
        first << "first at (" << x << ", " << y << "): colour " << got << ", expected " << want;
      }
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differences << " pixels differ in (" << region.x1 << ", " << region.y1 << ")-("
         << region.x2 << ", " << region.y2 << "); " << first.str();
}

::testing::AssertionResult ShowsText(const std::string& text, int16_t x, int16_t y, float scale,
                                     int colour, int background, int16_t spacing,
                                     const GraphicsScreen& actual) {
  // The plain background makes stray pixels between and around the letters count as differences
  // too, as long as they lie inside the text's box.
  Scratch expected(background);
  expected.Text(text, x, y, scale, colour, spacing);
  ::testing::AssertionResult r = SameRegion(expected, TextBox(text, x, y, scale, spacing), actual);
  if (!r) r << " (text \"" << text << "\")";
  return r;
}

::testing::AssertionResult AllColour(Box region, int colour, const GraphicsScreen& actual) {
  return SameRegion(Scratch(colour), region, actual);
}

}  // namespace bke
