// The bitmap font: 8 by 16 pixel glyphs loaded from the font file, and the
// drawing of every text of the graphics screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace bke {

// One entry per character code: empty, or 16 row bytes, the top row first,
// bit 7 the leftmost pixel.
extern std::array<std::string, 256> glyphs;

// Fills `glyphs` from the font file: a 9-byte header, then 16 bytes a code.
void LoadFont(const std::string& fontFile);

// The 8 bits of a row byte as "1" and "0", the most significant first.
std::string ByteToBits(uint8_t row);

// Draws `text` in the drawing colour with its top left at (x, y), every glyph
// pixel a square of `scale`; leaves `x` where a following character would
// start. `mode` has no effect on the drawing.
void DrawFontText(const std::string& text, int16_t& x, int16_t y, int16_t spacing, float scale,
                  int16_t mode);

// DrawFontText in mode 0 on a copy of x, for the many callers that do not
// go on where the text ends. The arguments stand in the same order.
inline void DrawTextAt(const std::string& text, int16_t x, int16_t y, int16_t spacing,
                       float scale) {
  DrawFontText(text, x, y, spacing, scale, 0);
}

}  // namespace bke
