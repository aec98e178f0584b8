#include "game/program.h"

#include <cstdio>

#include "game/start_up.h"
#include "mouse/mouse.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/text_screen.h"

namespace bke {

namespace {

// Until the menus exist the program shows its cleared screen and waits for
// a key or for the window to be closed.
void RunFlow() {
  StartUp();
  WaitInput(0);
  EndProgram();
}

}  // namespace

int RunBke(bool colourOutput) {
  int code = 0;
  try {
    try {
      RunFlow();
    } catch (const QuitRequest&) {
      machine.quitRequested = false;
      EndProgram();
    }
  } catch (const ProgramEnd& end) {
    code = end.code;
  } catch (const PlatformError& error) {
    ReportError(error);
    return 1;
  }
  if (machine.textMode && machine.text.lastRowWritten > 0) {
    std::fputs(TextScreenDump(colourOutput).c_str(), stdout);
    std::fflush(stdout);
  }
  return code;
}

}  // namespace bke
