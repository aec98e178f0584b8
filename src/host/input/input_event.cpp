/*
 * Switches on the kind, so only that kind's fields are read and the others keep their defaults.
 */
#include "host/input/input_event.h"

#include "platform/machine.h"

namespace bke {

void InputEvent::DeliverTo(Machine& m) const {
  switch (kind) {
    case Kind::kKey:
      m.PushKey(key);
      break;
    case Kind::kMove:
      m.MovePointer(x, y);
      break;
    case Kind::kButtons:
      m.ChangeButtons(buttons);
      break;
  }
}

}  // namespace bke
