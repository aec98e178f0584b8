// Golden pictures: whole screens compared, byte for byte, with the PNG files
// of tests/golden.
#pragma once

#include <source_location>
#include <string>

#include "platform/machine.h"

namespace bke {

// Compares `screen` as PNG with tests/golden/<name>.png. Run the tests with
// BKE_UPDATE_GOLDEN=1 in the environment to write the pictures instead (then
// look at each one before committing it). On a mismatch the picture is left
// as <name>.actual.png in the working directory.
void ExpectGolden(const std::string& name, const GraphicsScreen& screen = machine.screen,
                  std::source_location where = std::source_location::current());

}  // namespace bke
