/*
 * Turns the exceptions that end a run into an exit status, and can run the closing screen alone to
 * capture its text.
 */
#include "game/program.h"

#include "game/flow.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/program.h"

namespace bke {

int RunBke() {
  try {
    try {
      RunFlow();
    } catch (const QuitRequest&) {
      // Closing the window leaves the game the way EINDE does.
      machine.quitRequested = false;
      // The ProgramEnd thrown from here reaches the outer try, which is why the two are nested.
      ClosingScreenPoint();
    }
  } catch (const ProgramEnd& end) {
    return end.code;
  } catch (const PlatformError& error) {
    ReportError(error);
    return 1;
  }
  return 0;
}

TextScreen ClosingScreenAhead() {
  try {
    ClosingScreenPoint();
  } catch (const ProgramEnd&) {
  }
  // Copied first, since the next line wipes the machine.
  const TextScreen text = machine.text;
  machine = Machine{};
  return text;
}

}  // namespace bke
