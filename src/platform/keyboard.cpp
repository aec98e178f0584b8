#include "platform/keyboard.h"

#include "platform/clock.h"
#include "platform/machine.h"

namespace bke {

std::string PollKey() {
  if (machine.keys.empty() && machine.mouse.changes.empty()) Idle();
  if (machine.keys.empty()) return {};
  std::string key = std::move(machine.keys.front());
  machine.keys.pop_front();
  return key;
}

}  // namespace bke
