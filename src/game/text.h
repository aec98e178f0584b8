#pragma once

#include <cstdint>
#include <string>

#include "font/font.h"

namespace bke {

// DrawFontText with spacing 1 and mode 0, as every text of the flow is drawn,
// on a copy of x.
inline void DrawText(const std::string& text, int16_t x, int16_t y, float scale) {
  DrawFontText(text, x, y, 1, scale, 0);
}

}  // namespace bke
