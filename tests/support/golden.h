// Golden pictures: whole screens compared, byte for byte, with the PNG files
// of tests/golden.
#pragma once

#include <string>

#include "platform/machine.h"

namespace bke {

// Compares `screen` as PNG with tests/golden/<name>.png. Run the tests with
// BKE_UPDATE_GOLDEN=1 in the environment to write the pictures instead (then
// look at each one before committing it). On a mismatch the picture is left
// as <name>.actual.png in the working directory. A failure is reported at
// the caller's line: GCC and clang both fill in `file` and `line` there
// (std::source_location is not in clang 14 with libstdc++).
void ExpectGolden(const std::string& name, const GraphicsScreen& screen = machine.screen,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

}  // namespace bke
