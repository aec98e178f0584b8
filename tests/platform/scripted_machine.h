// The fixture of every device test: a fresh emulated PC on a scripted host,
// plus small helpers to look at screen memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "host/scripted/scripted_host.h"
#include "platform/machine.h"

namespace bke::testing {

class ScriptedMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    host = ScriptedHost{};
    ResetMachine(host);
  }

  ScriptedHost host;
};

inline uint8_t PixelAt(int x, int y) {
  return machine.screen.pixels[y * GraphicsScreen::kWidth + x];
}

// How many pixels of the whole screen hold `colour`.
inline int CountColour(uint8_t colour) {
  int n = 0;
  for (uint8_t p : machine.screen.pixels) n += p == colour;
  return n;
}

// The smallest rectangle holding every pixel of `colour`; all -1 when none does.
struct Bounds {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool operator==(const Bounds&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}
inline Bounds BoundsOf(uint8_t colour) {
  Bounds b;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
      if (PixelAt(x, y) != colour) continue;
      if (b.x1 < 0) b = {x, y, x, y};
      b.x1 = std::min(b.x1, x);
      b.x2 = std::max(b.x2, x);
      b.y1 = std::min(b.y1, y);
      b.y2 = std::max(b.y2, y);
    }
  }
  return b;
}

}  // namespace bke::testing
