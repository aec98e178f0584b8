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
  mouse.x = static_cast<int16_t>(std::clamp(x, 0, GraphicsScreen::kWidth - 1));
  mouse.y = static_cast<int16_t>(std::clamp(y, 0, GraphicsScreen::kHeight - 1));
}

void Machine::ChangeButtons(uint16_t state) { mouse.changes.push_back(state); }

}  // namespace bke
