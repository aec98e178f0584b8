// The end of the program and the error report on Windows, where a key is
// read from the console without its line buffering.
#include <conio.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/program.h"

namespace bke {

void EndProgram() { throw ProgramEnd{0}; }

void ReportError(const PlatformError& error) {
  std::fprintf(stderr, "%s in %s\nHit any key to return to system\n", error.message.c_str(),
               error.place.c_str());
  std::fflush(stderr);
  // Only a console's keys: a program started from Explorer has none.
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
  // One key, after dropping whatever was typed before.
  FlushConsoleInputBuffer(input);
  ::_getwch();
}

}  // namespace bke
