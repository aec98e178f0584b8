#include "platform/machine.h"

#include <algorithm>

#include "platform/screen.h"

namespace bke {

Machine machine;

void ResetMachine(Host& host) {
  machine = Machine{};
  machine.host = &host;
  machine.screen.palette = kDefaultPalette;
}

void Machine::PushKey(const std::string& key) {
  if (keys.size() < kKeyboardBufferSize) keys.push_back(key);
}

void Machine::MovePointer(int x, int y) {
  mouse.pointerX = static_cast<int16_t>(std::clamp(x, 0, GraphicsScreen::kWidth - 1));
  mouse.pointerY = static_cast<int16_t>(std::clamp(y, 0, GraphicsScreen::kHeight - 1));
  // With nothing pending the driver follows the pointer as it moves.
  if (mouse.changes.empty() && !mouse.holdingChange) {
    mouse.x = mouse.pointerX;
    mouse.y = mouse.pointerY;
  }
}

void Machine::ChangeButtons(uint16_t state) {
  mouse.latest = {state, mouse.pointerX, mouse.pointerY};
  if (mouse.keepingChanges && mouse.changes.size() < MouseDevice::kChangeQueueSize) {
    mouse.changes.push_back(mouse.latest);
  }
}

void MouseDevice::BeginWait(bool idle) {
  // Dropping the kept changes leaves the driver to catch up with `latest`,
  // the buttons as they are now, at its next call of function 5.
  if (!idle || !readSinceWait) changes.clear();
  readSinceWait = false;
  keepingChanges = idle;
}

}  // namespace bke
