// The screen pixels a window shows, as last sent to it, so that a present
// sends only what differs. The game redraws the status bar whole (640 by
// 35 pixels) to change a few letters; what reaches the window system is the
// part that changed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace bke {

class ShownScreen {
 public:
  // The whole screen is sent.
  void SendAll(const GraphicsScreen& screen);
  // The smallest rectangle of `area` that holds every pixel differing from
  // what was sent (empty when none does); from now on those count as sent.
  ScreenRect Send(const GraphicsScreen& screen, const ScreenRect& area);

 private:
  std::array<uint8_t, GraphicsScreen::kWidth * GraphicsScreen::kHeight> sent_{};
};

}  // namespace bke
