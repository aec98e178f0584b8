// Boards written as text, for the game's `board` string.
#pragma once

#include <string>

namespace bke {

// Nine characters for cells 1 to 9: x a cross (code 1), o a circle (code 2),
// anything else an empty cell.
std::string Board(const std::string& text);

}  // namespace bke
