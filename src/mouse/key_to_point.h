// Every input loop with buttons turns a key into a fixed point inside its
// button, so that the one strict hit test (Inside) serves keys and clicks
// alike.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bke {

struct KeyPoint {
  std::string_view key;  // the whole key text; a cursor key is code 0 and a letter
  int16_t x, y;
};

// Sets (x, y) to the point of `key`; "@" (a click, or a typed "@") keeps the
// point of the last input; any other key gives (0, 0). Whole keys are
// compared: "M" alone is not code 0 and "M".
inline void KeyToPoint(const std::string& key, int16_t& x, int16_t& y,
                       std::initializer_list<KeyPoint> table) {
  if (key == "@") return;
  for (const KeyPoint& k : table) {
    if (key == k.key) {
      x = k.x;
      y = k.y;
      return;
    }
  }
  x = y = 0;
}

}  // namespace bke
