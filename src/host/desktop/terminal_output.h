// The standard descriptors: made safe at the start, and the closing screen's
// way out through standard output at the end.
#pragma once

#include <string>

#include "platform/machine.h"

namespace bke {

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is not open, so
// that no file opened later (the X connection, say) takes one of them and
// receives what is meant for the terminal. Call it first in main. Returns
// whether standard output was closed.
bool OpenMissingStandardDescriptors();

// Moves the cursor of a terminal `columns` wide to column 1 of a fresh line
// wherever it stands (after an echoed ^C, say): blanks to the end of the
// line, which wrap only when the cursor was past column 1, then a carriage
// return.
std::string FreshLine(int columns);

// Whether a terminal of this TERM shows colours: unset, empty and "dumb"
// do not.
bool TerminalHasColours(const char* term);

// Writes the text of --help or --version to standard output and gives the
// exit status: 0, or 1 when it could not be written (or standard output
// was closed at the start: `outputWasClosed`), with one line on standard
// error. A reader that has gone away is no failure.
int WriteText(const std::string& text, bool outputWasClosed);

// Writes the closing screen, the text screen as it outlives the program, to
// standard output (`outputWasClosed`: it had been closed at the start) and
// gives the exit status: `status`, or 1 when the closing screen could not be
// written, with one line on standard error. A reader that has gone away
// (bke | head -1) is no failure: the program ends quietly with `status`.
// On a terminal it starts on a fresh line, in colour when TERM has them,
// no row wider than the terminal.
int WriteClosingScreen(int status, bool outputWasClosed, const TextScreen& text);

}  // namespace bke
