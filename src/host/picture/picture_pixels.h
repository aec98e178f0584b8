// The emulated screen as a host shows it: 32-bit colour pixels, whole at
// 640 by 480, or scaled into a window of 1 to 4 bytes a pixel a changed
// part at a time.
#pragma once

#include <array>
#include <cstdint>

#include "host/picture/picture_fit.h"
#include "platform/machine.h"

namespace bke {

// Where the channels lie in a 32-bit pixel word of the target.
enum class PixelOrder {
  kArgb,  // 0xAARRGGBB: SDL's ARGB8888
  kAbgr,  // 0xAABBGGRR: RGBA bytes in the memory of a little-endian machine
};

// Converts screen memory into 640 by 480 opaque pixels, `pitch` bytes from
// row to row, in the colours of this moment's palette: a palette change
// recolours the whole picture, as on VGA. While the text screen is on the
// picture is black: a host shows the text screen in its own way.
void ConvertPicture(const Machine& m, PixelOrder order, void* target, int pitch);

// The pixel value of each palette entry in the target's format, as SDL_MapRGB
// or an X visual's masks give it.
using PixelColours = std::array<uint32_t, 16>;

// Window pixels in memory: `bytesPerPixel` 1 to 4, each pixel value
// stored in this machine's byte order (the low bytes of a 3-byte one).
struct PixelTarget {
  void* pixels;
  int pitch;  // bytes from row to row, whole words as surfaces and X images pad them
  int bytesPerPixel;
};

// The picture at its place in a window, nearest neighbour: every window
// pixel of the picture shows the screen pixel that its centre lies on
// (WindowToScreen), at every size, whole or not.
class PictureScaler {
 public:
  void Fit(const PictureRect& picture);
  const PictureRect& Picture() const { return picture_; }

  // The first window column (from the picture's left) whose centre lies on
  // screen column x, or beyond it: the columns that show x run up to
  // ColumnStart(x + 1), and ColumnStart(640) is the picture's width. The
  // same for rows.
  int ColumnStart(int x) const { return firstColumn_[x]; }
  int RowStart(int y) const { return firstRow_[y]; }

  // The window pixels whose centres lie on the screen pixels of `area`.
  PictureRect WindowArea(const ScreenRect& area) const;
  // Draws the screen pixels of `area` into the window's pixels; returns the
  // window rectangle it drew.
  PictureRect Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours,
                   const PixelTarget& window) const;

 private:
  template <typename Pixel>
  void DrawAs(const Machine& m, const ScreenRect& area, const PixelColours& colours,
              const PixelTarget& window, const PictureRect& r) const;

  PictureRect picture_;
  // The first window column (from the picture's left) of each screen
  // column, and one more for the picture's right edge; the same for rows.
  std::array<int, GraphicsScreen::kWidth + 1> firstColumn_{};
  std::array<int, GraphicsScreen::kHeight + 1> firstRow_{};
  // Each screen column on one window column, its own (the width of the
  // screen): a row is drawn a pixel to a pixel.
  bool columnEach_ = false;
};

}  // namespace bke
