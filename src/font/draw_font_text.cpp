#include "font/font.h"

#include "platform/machine.h"
#include "platform/rounding.h"
#include "platform/screen.h"

namespace bke {

std::string ByteToBits(uint8_t row) {
  std::string bits(8, '0');
  for (int i = 0; i < 8; ++i) {
    if (row & (0x80 >> i)) bits[i] = '1';
  }
  return bits;
}

void DrawFontText(const std::string& text, int16_t& x, int16_t y, int16_t spacing, float scale,
                  int16_t /*mode*/) {
  for (unsigned char code : text) {
    const std::string& g = glyphs[code];
    for (int r = 1; r <= 16 && !g.empty(); ++r) {
      const std::string bits = ByteToBits(static_cast<uint8_t>(g[r - 1]));
      for (int c = 1; c <= 8; ++c) {
        if (bits[c - 1] != '1') continue;
        if (scale == 1) {
          PlotPixel(x + c, y + r);
        } else {
          // Each lit pixel is a box of scale + 1 pixels a side; neighbours
          // share their common edge.
          FillBox(x + scale * c - scale, y + scale * r - scale, x + scale * c, y + scale * r);
        }
      }
    }
    x = static_cast<int16_t>(RoundHalfEven(x + 8 * scale + spacing));
  }
}

}  // namespace bke
