/*
 * Resolves the palette into a table of 16 pixels, through which each indexed pixel of an area is
 * then converted.
 */
#include "host/web/web_picture.h"

#include "platform/screen.h"

namespace bke {

PictureColours ColoursOf(const Machine& m) {
  PictureColours colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb c = PaletteRgb(m.screen.palette[i]);
    // Red sits in the low byte, which little-endian memory stores first.
    const uint32_t abgr = uint32_t{c.b} << 16 | uint32_t{c.g} << 8 | c.r;
    colours[i] = m.textMode ? 0xFF000000u : 0xFF000000u | abgr;
  }
  return colours;
}

void ConvertPart(const Machine& m, const PictureColours& colours, const ScreenRect& area,
                 uint32_t* picture) {
  constexpr int kWidth = GraphicsScreen::kWidth;
  // The ends are exclusive, so an empty area writes nothing.
  for (int y = area.y0; y < area.y1; ++y) {
    const uint8_t* pixels = &m.screen.pixels[y * kWidth];
    uint32_t* row = picture + y * kWidth;
    // The mask keeps the index within the table's 16 entries.
    for (int x = area.x0; x < area.x1; ++x) row[x] = colours[pixels[x] & 15];
  }
}

}  // namespace bke
