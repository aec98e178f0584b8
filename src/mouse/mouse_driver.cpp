#include "mouse/mouse.h"

#include "platform/machine.h"

namespace bke {

namespace {

// The next button change for function 5 to hand out: the oldest one
// waiting; once none waits and changes were dropped, so that the driver's
// buttons are not the real ones, the newest the host delivered.
bool TakeChange(MouseDevice& m, ButtonChange& next) {
  if (!m.changes.empty()) {
    next = m.changes.front();
    m.changes.pop_front();
    return true;
  }
  if (!m.ChangePending()) return false;
  next = m.latest;
  return true;
}

}  // namespace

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
      m.readSinceWait = true;
      bx = static_cast<int16_t>(m.buttons);
      cx = m.x;
      dx = m.y;
      break;
    case 5: {
      m.readSinceWait = true;
      // One change per call, so that no press or release between two calls
      // is lost; the driver then reports the place where that change was
      // made, as a real driver reports it at the moment of a release.
      ButtonChange next;
      if (TakeChange(m, next)) {
        if ((next.buttons & 1) && !(m.buttons & 1)) {
          ++m.leftPresses;
          m.lastPressX = next.x;
          m.lastPressY = next.y;
        }
        m.buttons = next.buttons;
        m.x = next.x;
        m.y = next.y;
        m.holdingChange = true;
        m.changeHandedOut = true;
      } else {
        // Caught up: the driver follows the pointer again.
        m.holdingChange = false;
        m.x = m.pointerX;
        m.y = m.pointerY;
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
