/*
 * Gives polling loops one buffered key per call, idling first only when nothing waits.
 */
#include "platform/keyboard.h"

#include "platform/clock.h"
#include "platform/machine.h"

namespace bke {

std::string PollKey() {
  MouseDevice& mouse = machine.mouse;
  if (machine.keys.empty() && !mouse.ChangePending() && !mouse.changeHandedOut) Idle();
  // Each handed-out change holds off one idle.
  mouse.changeHandedOut = false;
  if (machine.keys.empty()) return {};
  std::string key = std::move(machine.keys.front());
  machine.keys.pop_front();
  return key;
}

}  // namespace bke
