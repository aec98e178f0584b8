// The menus, the Play-again question and the STOP button turn a key into a
// fixed point inside its button, so that one strict hit test serves keys and
// clicks alike.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/state.h"
#include "mouse/mouse.h"

namespace bke {

struct KeyPoint {
  const char* key;  // the whole key text
  int16_t x, y;
};

// Sets (clickX, clickY) to the point of `key`; "@" (a click, or a typed "@")
// keeps the stored point; any other key gives (0, 0).
inline void KeyToPoint(const std::string& key, std::initializer_list<KeyPoint> table) {
  if (key == "@") return;
  for (const KeyPoint& k : table) {
    if (key == k.key) {
      clickX = k.x;
      clickY = k.y;
      return;
    }
  }
  clickX = clickY = 0;
}

}  // namespace bke
