#include "mouse/mouse.h"

#include "platform/machine.h"

namespace bke {

void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  MouseDevice& m = machine.mouse;
  switch (ax) {
    case 1:  // show: the counter rises, but never above 0
      if (m.visibility < 0) ++m.visibility;
      break;
    case 2:  // hide
      --m.visibility;
      break;
    case 3:
      bx = static_cast<int16_t>(m.buttons);
      cx = m.x;
      dx = m.y;
      break;
    case 5: {
      // The next button change the host has seen, so that no press or
      // release between two calls is lost.
      if (!m.changes.empty()) {
        const uint16_t next = m.changes.front();
        m.changes.pop_front();
        if ((next & 1) && !(m.buttons & 1)) {
          ++m.leftPresses;
          m.lastPressX = m.x;
          m.lastPressY = m.y;
        }
        m.buttons = next;
        m.changeHandedOut = true;
      }
      ax = static_cast<int16_t>(m.buttons);
      if (bx == 0) {
        bx = static_cast<int16_t>(m.leftPresses);
        cx = m.lastPressX;
        dx = m.lastPressY;
        m.leftPresses = 0;
      }
      break;
    }
    default:
      break;
  }
}

void MouseShow() {
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
}

void MouseHide() {
  int16_t ax = 2, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);
}

}  // namespace bke
