/*
 * Enlarges a character map of the arrow into ARGB pixels, each character becoming a square of
 * scale by scale pixels.
 */
#include "host/picture/pointer_arrow.h"

namespace bke {

namespace {

// 'X' the black edge, '#' the white inside, '.' transparent.
// clang-format off
constexpr const char* kArrow[kArrowHeight] = {
    "X..........",
    "XX.........",
    "X#X........",
    "X##X.......",
    "X###X......",
    "X####X.....",
    "X#####X....",
    "X######X...",
    "X#######X..",
    "X########X.",
    "X#####XXXXX",
    "X##X##X....",
    "X#X.X##X...",
    "XX..X##X...",
    "X....X##X..",
    ".....X##X..",
    "......X##X.",
    "......X##X.",
    ".......XX..",
};
// clang-format on

}  // namespace

std::vector<uint32_t> ArrowPixels(int scale) {
  const int width = kArrowWidth * scale;
  // Zero is a fully transparent pixel, so the loop writes only the edge and the inside.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * kArrowHeight * scale, 0);
  for (int y = 0; y < kArrowHeight * scale; ++y) {
    for (int x = 0; x < width; ++x) {
      // Division finds the map cell: at scale 2, output columns 4 and 5 both read column 2.
      const char c = kArrow[y / scale][x / scale];
      if (c != '.') pixels[y * width + x] = c == '#' ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  return pixels;
}

}  // namespace bke
