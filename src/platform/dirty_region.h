// The parts of the graphics screen drawn since a host last showed it, so
// that a host sends the window only what changed: a few rectangles, merged
// when they touch or when there would be too many.
#pragma once

#include <array>
#include <cstddef>

namespace bke {

// Screen pixels x0 <= x < x1, y0 <= y < y1.
struct ScreenRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  long Area() const { return Empty() ? 0 : long{x1 - x0} * (y1 - y0); }
  bool operator==(const ScreenRect&) const = default;
};

class DirtyRegion {
 public:
  // Four keep a mark, the status bar and the score apart without making a
  // drawn text glyph cost more than a few comparisons a pixel.
  static constexpr size_t kMaxRects = 4;

  // Adds the part of `r` that lies on the 640 by 480 screen.
  void Add(ScreenRect r);
  void AddAll();
  void Clear() { count_ = 0; }

  bool Empty() const { return count_ == 0; }
  const ScreenRect* begin() const { return rects_.data(); }
  const ScreenRect* end() const { return rects_.data() + count_; }

 private:
  void Remove(size_t i) { rects_[i] = rects_[--count_]; }

  std::array<ScreenRect, kMaxRects> rects_{};
  size_t count_ = 0;
};

}  // namespace bke
