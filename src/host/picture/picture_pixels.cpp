#include "host/picture/picture_pixels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

void PictureScaler::Fit(const PictureRect& picture) {
  picture_ = picture;
  // Where each screen column begins among the window's columns: the first
  // window column whose centre lies on it or beyond. The mapping never
  // decreases, so the columns on screen column x run up to where x + 1 begins.
  auto starts = [](auto& start, int count, auto screenOf) {
    int w = 0;
    for (size_t x = 0; x < start.size(); ++x) {
      while (w < count && screenOf(w) < static_cast<int>(x)) ++w;
      start[x] = w;
    }
  };
  starts(firstColumn_, picture.w,
         [&](int i) { return WindowToScreen(picture.x + i, 0, picture).x; });
  starts(firstRow_, picture.h, [&](int i) { return WindowToScreen(0, picture.y + i, picture).y; });
  columnEach_ = true;
  for (size_t x = 0; x < firstColumn_.size(); ++x) {
    columnEach_ = columnEach_ && firstColumn_[x] == static_cast<int>(x);
  }
}

PictureRect PictureScaler::WindowArea(const ScreenRect& area) const {
  if (area.Empty()) return {picture_.x, picture_.y, 0, 0};
  const int x = firstColumn_[area.x0], y = firstRow_[area.y0];
  const int w = firstColumn_[area.x1] - x, h = firstRow_[area.y1] - y;
  if (w <= 0 || h <= 0) return {picture_.x, picture_.y, 0, 0};
  return {picture_.x + x, picture_.y + y, w, h};
}

namespace {

// A pixel of three bytes: the low three of its value, in this machine's
// byte order.
struct Pixel24 {
  uint8_t bytes[3];
};

template <typename Pixel>
Pixel Packed(uint32_t value) {
  if constexpr (std::is_same_v<Pixel, Pixel24>) {
    const auto b = [&](int i) { return static_cast<uint8_t>(value >> (8 * i)); };
    if constexpr (std::endian::native == std::endian::little) return {{b(0), b(1), b(2)}};
    return {{b(2), b(1), b(0)}};
  } else {
    return static_cast<Pixel>(value);
  }
}

}  // namespace

PictureRect PictureScaler::Draw(const Machine& m, const ScreenRect& area,
                                const PixelColours& colours, const PixelTarget& window) const {
  const PictureRect r = WindowArea(area);
  if (r.w == 0) return r;
  switch (window.bytesPerPixel) {
    case 1:
      DrawAs<uint8_t>(m, area, colours, window, r);
      break;
    case 2:
      DrawAs<uint16_t>(m, area, colours, window, r);
      break;
    case 3:
      DrawAs<Pixel24>(m, area, colours, window, r);
      break;
    default:
      DrawAs<uint32_t>(m, area, colours, window, r);
      break;
  }
  return r;
}

template <typename Pixel>
void PictureScaler::DrawAs(const Machine& m, const ScreenRect& area, const PixelColours& colours,
                           const PixelTarget& window, const PictureRect& r) const {
  std::array<Pixel, 16> packed{};
  for (size_t i = 0; i < packed.size(); ++i) packed[i] = Packed<Pixel>(colours[i]);
  auto row = [&](int wy) {
    return reinterpret_cast<Pixel*>(static_cast<uint8_t*>(window.pixels) +
                                    static_cast<ptrdiff_t>(picture_.y + wy) * window.pitch) +
           picture_.x;
  };
  const size_t bytes = r.w * sizeof(Pixel);
  // In locals: a store through `out` could otherwise change them, as far as
  // the compiler knows, and each would be read again at every pixel.
  const int x0 = area.x0, x1 = area.x1;
  for (int sy = area.y0; sy < area.y1; ++sy) {
    const int top = firstRow_[sy], bottom = firstRow_[sy + 1];
    if (top == bottom) continue;  // a picture smaller than the screen skips rows
    // One colour a screen pixel, run over its window columns.
    const uint8_t* pixels = &m.screen.pixels[sy * GraphicsScreen::kWidth];
    Pixel* out = row(top);
    if (columnEach_) {
      // Twice as fast as the loop below: the X server's picture at every
      // scale, and a window at scale 1.
      for (int sx = x0; sx < x1; ++sx) out[sx] = packed[pixels[sx] & 15];
    } else {
      for (int sx = x0; sx < x1; ++sx) {
        const Pixel c = packed[pixels[sx] & 15];
        for (int wx = firstColumn_[sx]; wx < firstColumn_[sx + 1]; ++wx) out[wx] = c;
      }
    }
    // The other window rows on this screen row are copies of the first.
    for (int wy = top + 1; wy < bottom; ++wy) {
      std::memcpy(row(wy) + (r.x - picture_.x), out + (r.x - picture_.x), bytes);
    }
  }
}

}  // namespace bke
