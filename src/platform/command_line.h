#pragma once

#include <cstdint>
#include <string>

namespace bke {

// The program's arguments, joined by single blanks, as DOS would hand them over.
void SetCommandLine(int argc, const char* const* argv);

// The text after the program name: leading blanks skipped, up to the first
// carriage return or 0 byte, a to z made capitals, trailing blanks kept.
std::string CommandTail();

// A blank (or "-" when negative) and the digits: 7 gives " 7".
std::string NumberText(long value);

}  // namespace bke
