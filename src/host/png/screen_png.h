#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace bke {

// The graphics screen as a 4-bit palette PNG in the colours of its palette.
std::vector<uint8_t> EncodeScreenPng(const GraphicsScreen& screen);
// Writes it to `path`; false when the file cannot be written.
bool WriteScreenPng(const GraphicsScreen& screen, const std::string& path);

}  // namespace bke
