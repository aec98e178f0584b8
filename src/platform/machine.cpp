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

void PushKey(const std::string& key) {
  if (machine.keys.size() < Machine::kKeyboardBufferSize) machine.keys.push_back(key);
}

void MovePointer(int x, int y) {
  machine.mouse.x = static_cast<int16_t>(std::clamp(x, 0, GraphicsScreen::kWidth - 1));
  machine.mouse.y = static_cast<int16_t>(std::clamp(y, 0, GraphicsScreen::kHeight - 1));
}

void ChangeButtons(uint16_t state) { machine.mouse.changes.push_back(state); }

}  // namespace bke
