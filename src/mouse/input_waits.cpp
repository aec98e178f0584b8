/*
 * Both loops poll the driver's buttons and the key buffer. A click counts only at release, after a
 * poll that saw the left button down alone; a key ends either wait at once.
 */
#include "mouse/mouse.h"

#include <optional>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace bke {

namespace {

int16_t ButtonState() {
  int16_t ax = 5, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  return ax;
}

}  // namespace

void ReadMouseOrKey(int16_t& clickX, int16_t& clickY, std::string& keyText) {
  bool pressed = false;
  for (;;) {
    const int16_t s = ButtonState();
    if (s == 1) pressed = true;
    std::string key = PollKey();
    if (!key.empty()) {
      keyText = std::move(key);
      return;
    }
    if (s == 0 && pressed) break;
  }
  // The driver still holds the release's own place here, even if the pointer has moved on since.
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
  clickX = cx;
  clickY = dx;
}

void WaitInput(int16_t seconds) {
  bool ended = false;
  const float t0 = ReadClock();
  std::optional<ClockDeadline> deadline;
  if (seconds > 0) deadline.emplace(t0, seconds);
  for (;;) {
    const std::string k = PollKey();
    int16_t s = ButtonState();
    if (s == 1) ended = true;
    if (seconds > 0 && ReadClock() - t0 > seconds) {
      // A button still held must not delay the timeout's return.
      s = 0;
      ended = true;
    }
    if (!k.empty()) {
      s = 0;
      ended = true;
    }
    if (s == 0 && ended) return;
  }
}

}  // namespace bke
