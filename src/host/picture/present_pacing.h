// When a host shows the emulated screen: only when the picture (pixels,
// palette or screen mode) has changed since it was last shown, and at most
// once a display frame; and whether the whole of it. An unchanged picture
// costs nothing.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "platform/machine.h"

namespace bke {

class PresentPacing {
 public:
  void SetFramePeriod(double seconds) { framePeriod_ = seconds; }
  // Shows the picture again even if unchanged (the window was exposed or resized).
  void ShowAgain() { again_ = true; }

  bool Changed(const Machine& m) const {
    return again_ || !shownAny_ || m.textMode != textMode_ || m.screen.version != version_ ||
           m.screen.palette != palette_;
  }
  // Whether the whole picture is to be shown, not only what screen memory
  // marks as changed: the first time, after the window needed it again, and
  // when the palette or the screen mode differ from what was shown.
  bool Whole(const Machine& m) const {
    return again_ || !shownAny_ || m.textMode != textMode_ || m.screen.palette != palette_;
  }
  // When the next present is due; never while nothing has changed.
  double DueAt(const Machine& m) const {
    return Changed(m) ? lastPresent_ + framePeriod_ : std::numeric_limits<double>::infinity();
  }
  bool Due(const Machine& m, double now) const { return now >= DueAt(m); }
  // The picture of `m` was shown at `now`.
  void Shown(const Machine& m, double now) {
    shownAny_ = true;
    again_ = false;
    version_ = m.screen.version;
    palette_ = m.screen.palette;
    textMode_ = m.textMode;
    lastPresent_ = now;
  }

 private:
  double framePeriod_ = 1.0 / 60;
  double lastPresent_ = -std::numeric_limits<double>::infinity();
  bool shownAny_ = false;
  bool again_ = false;
  uint32_t version_ = 0;
  std::array<int32_t, 16> palette_{};
  bool textMode_ = false;
};

}  // namespace bke
