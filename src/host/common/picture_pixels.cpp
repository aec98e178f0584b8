/*
 * Turns the low four bits of each screen pixel into a 32-bit colour, either one to one or scaled
 * to a fitted picture. ConvertPicture works out its colours from the palette itself, while Draw is
 * handed ready colours and finds its source pixels through two tables that Fit fills. Fit must
 * therefore run before WindowArea or Draw, and again whenever the picture's rectangle changes.
 */
#include "host/common/picture_pixels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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
    // The top byte is alpha, 0xFF for opaque. In text mode all 16 entries become black, so the
    // pixel loop needs no case of its own for it.
    colour[i] = m.textMode ? 0xFF000000u : 0xFF000000u | rgb;
  }
  for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
    // The pitch counts bytes, so the row's address is worked out on a byte pointer before the
    // cast.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    const uint8_t* pixels = &m.screen.pixels[y * kWidth];
    for (int x = 0; x < kWidth; ++x) row[x] = colour[pixels[x] & 15];
  }
}

void PictureScaler::Fit(const PictureRect& picture) {
  picture_ = picture;
  columnOf_.resize(std::max(picture.w, 0));
  rowOf_.resize(std::max(picture.h, 0));
  for (int i = 0; i < picture.w; ++i) columnOf_[i] = WindowToScreen(picture.x + i, 0, picture).x;
  for (int i = 0; i < picture.h; ++i) rowOf_[i] = WindowToScreen(0, picture.y + i, picture).y;
}

PictureRect PictureScaler::WindowArea(const ScreenRect& area) const {
  // The tables never decrease, so the window pixels on a run of screen
  // pixels are a run as well.
  auto run = [](const std::vector<int>& of, int from, int to) {
    // Searching for both ends gives a half-open run: from the first window pixel showing `from` or
    // later up to the first showing `to` or later. In a table 0 0 1 1 2 2, the area 1 to 2 starts
    // at 2 and is 2 long.
    const auto first = std::lower_bound(of.begin(), of.end(), from);
    const auto last = std::lower_bound(first, of.end(), to);
    return std::pair{static_cast<int>(first - of.begin()), static_cast<int>(last - first)};
  };
  const auto [x, w] = run(columnOf_, area.x0, area.x1);
  const auto [y, h] = run(rowOf_, area.y0, area.y1);
  // In a picture smaller than the screen some screen pixels have no window pixel, so even a
  // non-empty area can come out empty.
  if (w == 0 || h == 0) return {picture_.x, picture_.y, 0, 0};
  return {picture_.x + x, picture_.y + y, w, h};
}

PictureRect PictureScaler::Draw(const Machine& m, const ScreenRect& area,
                                const PixelColours& colours, void* window, int pitch) const {
  const PictureRect r = WindowArea(area);
  auto* base = static_cast<uint8_t*>(window);
  auto row = [&](int wy) { return reinterpret_cast<uint32_t*>(base + wy * pitch) + r.x; };
  const size_t bytes = r.w * sizeof(uint32_t);
  for (int wy = r.y; wy < r.y + r.h; ++wy) {
    // The tables count from the picture's corner and r from the window's, hence the subtraction.
    const int sy = rowOf_[wy - picture_.y];
    // A window row on the same screen row as the one above is a copy of it.
    if (wy > r.y && rowOf_[wy - 1 - picture_.y] == sy) {
      std::memcpy(row(wy), row(wy - 1), bytes);
      continue;
    }
    const uint8_t* pixels = &m.screen.pixels[sy * GraphicsScreen::kWidth];
    const int* columns = &columnOf_[r.x - picture_.x];
    uint32_t* out = row(wy);
    for (int i = 0; i < r.w; ++i) out[i] = colours[pixels[columns[i]] & 15];
  }
  return r;
}

}  // namespace bke
