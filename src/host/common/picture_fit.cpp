#include "host/common/picture_fit.h"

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
  const int64_t p = FloorDiv((2 * int64_t{w - origin} + 1) * pixels, 2 * int64_t{length});
  return static_cast<int>(std::clamp<int64_t>(p, 0, pixels - 1));
}

}  // namespace

PictureRect FitPicture(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  PictureRect r;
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

ScreenPoint WindowToScreen(int wx, int wy, const PictureRect& picture) {
  return {MapAxis(wx, picture.x, picture.w, kWidth), MapAxis(wy, picture.y, picture.h, kHeight)};
}

int DefaultScale(int usableWidth, int usableHeight) {
  const int64_t byWidth = int64_t{usableWidth} * 9 / (10 * kWidth);
  const int64_t byHeight = int64_t{usableHeight} * 9 / (10 * kHeight);
  return static_cast<int>(std::max<int64_t>(1, std::min(byWidth, byHeight)));
}

int CursorScale(const PictureRect& picture) {
  return static_cast<int>(std::max(1L, RoundHalfEven(static_cast<double>(picture.w) / kWidth)));
}

}  // namespace bke
