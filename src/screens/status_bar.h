// The blue status bar across the top of the playing screen.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

// Wipes the bar (0,0)-(640,35) in blue and writes `text` centred on x = 320
// at scale 2 in `colour`, which stays the drawing colour.
void ShowStatus(const std::string& text, int16_t colour);

}  // namespace bke
