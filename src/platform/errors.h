// The ways out of the program. Each unwinds to the top, where the program
// turns it into an exit status.
#pragma once

#include <string>

namespace bke {

// A platform operation refused its argument: ends the program with the error report.
struct PlatformError {
  std::string message;  // "Illegal function call", "Path not found", ...
  std::string place;    // the operation and what it was given
};

// EndProgram: the normal end, with its exit code.
struct ProgramEnd {
  int code = 0;
};

// The window was closed or the process was asked to stop (SIGINT, SIGTERM):
// the program leaves as the EINDE choice does.
struct QuitRequest {};

}  // namespace bke
