/*
 * Places the picture in a window and maps window positions back to screen pixels, in integer
 * arithmetic. A fit function gives the picture's rectangle; Bars, WindowToScreen and CursorScale
 * then take that rectangle, so they must get the one made for the current window size. The scale
 * functions are used on the desktop's size instead, before there is a rectangle. No state is kept
 * between calls.
 */
#include "host/picture/picture_fit.h"

#include <algorithm>
#include <cstdint>

#include "platform/rounding.h"

namespace bke {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Floor division that also holds for a negative numerator.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The picture pixel whose area contains the centre of window pixel w.
int MapAxis(int w, int origin, int length, int pixels) {
  if (length <= 0) return 0;
  // Numerator and denominator are doubled to keep the half of the pixel centre whole: with origin
  // 0, length 1280 and 640 pixels, w = 3 gives 7 * 640 / 2560, rounded down to 1. The floor
  // matters left of the origin, where plain division would round towards zero.
  const int64_t p = FloorDiv((2 * int64_t{w - origin} + 1) * pixels, 2 * int64_t{length});
  return static_cast<int>(std::clamp<int64_t>(p, 0, pixels - 1));
}

// The same for window point w of `points` across, in a window `size` pixels
// across: its centre lies at (w + 0.5) * size / points pixels.
int MapAxis(int w, int points, int size, int origin, int length, int pixels) {
  if (length <= 0 || points <= 0 || size <= 0) return 0;
  // The point's centre in pixels, less the origin, with everything multiplied by 2 * points to
  // stay whole. With 640 points over 1280 pixels and a picture filling them, w = 3 gives 3.
  const int64_t p = FloorDiv(((2 * int64_t{w} + 1) * size - 2 * int64_t{points} * origin) * pixels,
                             2 * int64_t{points} * length);
  return static_cast<int>(std::clamp<int64_t>(p, 0, pixels - 1));
}

}  // namespace

PictureRect FitPicture(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  PictureRect r;
  // Compares the window's shape with 4:3 by cross-multiplying, in 64 bits so that large sizes do
  // not overflow. A 1920 by 1080 window is wider (5760 against 4320), so the picture is 1440 by
  // 1080 at x = 240.
  if (int64_t{windowWidth} * 3 >= int64_t{windowHeight} * 4) {
    r.h = windowHeight;  // bars left and right
    r.w = static_cast<int>(int64_t{windowHeight} * 4 / 3);
  } else {
    r.w = windowWidth;  // bars above and below
    r.h = static_cast<int>(int64_t{windowWidth} * 3 / 4);
  }
  r.x = (windowWidth - r.w) / 2;
  r.y = (windowHeight - r.h) / 2;
  return r;
}

PictureRect FitPictureSharp(int windowWidth, int windowHeight) {
  // The tighter side decides: 1920 by 1080 allows 3 across but 2 down, so the picture is 1280 by
  // 960 at (320, 60).
  const int scale = std::min(windowWidth / kWidth, windowHeight / kHeight);
  if (scale < 1) return FitPicture(windowWidth, windowHeight);
  return {(windowWidth - kWidth * scale) / 2, (windowHeight - kHeight * scale) / 2, kWidth * scale,
          kHeight * scale};
}

PictureRect FitPicture(int windowWidth, int windowHeight, Scaling scaling) {
  return scaling == Scaling::kSharp ? FitPictureSharp(windowWidth, windowHeight)
                                    : FitPicture(windowWidth, windowHeight);
}

std::vector<PictureRect> Bars(int windowWidth, int windowHeight, const PictureRect& p) {
  // The upper and lower bars take the full width and the side bars only the picture's height, so
  // no two overlap.
  std::vector<PictureRect> bars = {{0, 0, windowWidth, p.y},
                                   {0, p.y + p.h, windowWidth, windowHeight - p.y - p.h},
                                   {0, p.y, p.x, p.h},
                                   {p.x + p.w, p.y, windowWidth - p.x - p.w, p.h}};
  std::erase_if(bars, [](const PictureRect& r) { return r.w <= 0 || r.h <= 0; });
  return bars;
}

ScreenPoint WindowToScreen(int wx, int wy, const PictureRect& picture) {
  return {MapAxis(wx, picture.x, picture.w, kWidth), MapAxis(wy, picture.y, picture.h, kHeight)};
}

ScreenPoint WindowToScreen(int wx, int wy, const PictureRect& picture, WindowSize window,
                           WindowSize pixels) {
  return {MapAxis(wx, window.w, pixels.w, picture.x, picture.w, kWidth),
          MapAxis(wy, window.h, pixels.h, picture.y, picture.h, kHeight)};
}

int DefaultScale(int usableWidth, int usableHeight) {
  // Nine tenths in whole numbers: 2560 by 1440 gives 3 across but 2 down, so the default is 2,
  // although a request for 3 would still fit in WindowScale.
  const int64_t byWidth = int64_t{usableWidth} * 9 / (10 * kWidth);
  const int64_t byHeight = int64_t{usableHeight} * 9 / (10 * kHeight);
  return static_cast<int>(std::max<int64_t>(1, std::min(byWidth, byHeight)));
}

int WindowScale(int requested, int usableWidth, int usableHeight,
                std::vector<std::string>& warnings) {
  if (requested <= 0) return DefaultScale(usableWidth, usableHeight);
  // At least 1 even on a desktop smaller than the picture, so a request for 1 is accepted there
  // without a warning.
  const int fits = std::max(1, std::min(usableWidth / kWidth, usableHeight / kHeight));
  if (requested <= fits) return requested;
  warnings.push_back("bke: a window at scale " + std::to_string(requested) + " (" +
                     std::to_string(kWidth * requested) + " by " +
                     std::to_string(kHeight * requested) + ") does not fit the desktop (" +
                     std::to_string(usableWidth) + " by " + std::to_string(usableHeight) +
                     "); using scale " + std::to_string(fits));
  return fits;
}

int CursorScale(const PictureRect& picture) {
  return static_cast<int>(std::max(1L, RoundHalfEven(static_cast<double>(picture.w) / kWidth)));
}

int CursorScale(const PictureRect& picture, WindowSize window, WindowSize pixels) {
  if (window.w <= 0 || pixels.w <= 0) return CursorScale(picture);
  // Converts the picture's width to points first: 2560 pixels in a window of 1280 points and 2560
  // pixels is 1280 points, a scale of 2.
  const double inPoints = static_cast<double>(picture.w) * window.w / pixels.w;
  return static_cast<int>(std::max(1L, RoundHalfEven(inPoints / kWidth)));
}

}  // namespace bke
