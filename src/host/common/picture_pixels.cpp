#include "host/common/picture_pixels.h"

#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace bke {

void ConvertPicture(const Machine& m, PixelOrder order, void* target, int pitch) {
  constexpr int kWidth = GraphicsScreen::kWidth;
  std::array<uint32_t, 16> colour{};
  for (size_t i = 0; i < colour.size(); ++i) {
    const Rgb c = PaletteRgb(m.screen.palette[i]);
    const uint32_t rgb = order == PixelOrder::kArgb
                             ? uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b
                             : uint32_t{c.b} << 16 | uint32_t{c.g} << 8 | c.r;
    colour[i] = m.textMode ? 0xFF000000u : 0xFF000000u | rgb;
  }
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    const uint8_t* pixels = &m.screen.pixels[y * kWidth];
    for (int x = 0; x < kWidth; ++x) row[x] = colour[pixels[x] & 15];
  }
}

}  // namespace bke
