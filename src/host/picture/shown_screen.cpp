/*
 * Compares the screen row by row with a copy of what was last sent, narrows the area to what
 * differs, and brings the copy up to date on the way.
 */
#include "host/picture/shown_screen.h"

#include <algorithm>
#include <cstring>

namespace bke {

void ShownScreen::SendAll(const GraphicsScreen& screen) { sent_ = screen.pixels; }

ScreenRect ShownScreen::Send(const GraphicsScreen& screen, const ScreenRect& area) {
  constexpr int kWidth = GraphicsScreen::kWidth;
  const int x0 = std::max(area.x0, 0), x1 = std::min(area.x1, kWidth);
  const int y0 = std::max(area.y0, 0), y1 = std::min(area.y1, GraphicsScreen::kHeight);
  // Starts inside out, so that the first differing row sets every edge.
  ScreenRect changed{x1, y1, x0, y0};
  if (x0 >= x1) return {};
  const size_t width = x1 - x0;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* now = screen.pixels.data() + y * kWidth + x0;
    uint8_t* sent = sent_.data() + y * kWidth + x0;
    if (std::memcmp(now, sent, width) == 0) continue;
    // memcmp has found a difference in this row, so both scans stop at a differing pixel before
    // leaving it.
    size_t first = 0, last = width - 1;
    while (now[first] == sent[first]) ++first;
    while (now[last] == sent[last]) --last;
    std::memcpy(sent + first, now + first, last - first + 1);
    changed.x0 = std::min(changed.x0, x0 + static_cast<int>(first));
    changed.x1 = std::max(changed.x1, x0 + static_cast<int>(last) + 1);
    changed.y0 = std::min(changed.y0, y);
    changed.y1 = y + 1;
  }
  return changed.Empty() ? ScreenRect{} : changed;
}

}  // namespace bke
