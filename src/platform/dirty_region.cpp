#include "platform/dirty_region.h"

#include <algorithm>

namespace bke {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Overlapping or side by side: their union covers little that neither does.
bool Touch(const ScreenRect& a, const ScreenRect& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

void DirtyRegion::Add(ScreenRect r) {
  r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, kWidth), std::min(r.y1, kHeight)};
  if (r.Empty()) return;
  for (;;) {
    // A rectangle that touches the new one is taken into it, and the union
    // may touch another in turn.
    auto touching = std::find_if(begin(), end(), [&](const ScreenRect& e) { return Touch(e, r); });
    if (touching == end() && count_ < kMaxRects) break;
    size_t i = static_cast<size_t>(touching - begin());
    if (touching == end()) {
      // No room: into the one whose union with it grows least.
      auto growth = [&](const ScreenRect& e) { return Union(e, r).Area() - e.Area(); };
      i = 0;
      for (size_t j = 1; j < count_; ++j) {
        if (growth(rects_[j]) < growth(rects_[i])) i = j;
      }
    }
    r = Union(rects_[i], r);
    Remove(i);
  }
  rects_[count_++] = r;
}

void DirtyRegion::AddAll() {
  count_ = 0;
  rects_[count_++] = {0, 0, kWidth, kHeight};
}

}  // namespace bke
