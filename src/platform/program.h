#pragma once

#include <string>

#include "platform/errors.h"

namespace bke {

// Ends the program with exit code 0; the screen keeps what it shows.
[[noreturn]] void EndProgram();

// The error report of a platform operation that refused its argument: the
// message and the place on standard error, then "Hit any key to return to
// system", waiting for a key only when standard input is a terminal.
void ReportError(const PlatformError& error);

}  // namespace bke
