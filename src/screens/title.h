// The title screen, shown at start-up and by the INFO button.
#pragma once

namespace bke {

// The maker's copyright line, on the title screen and on the closing screen.
inline constexpr const char* kCopyrightLine = "Copyright (C) QOR-SOFTWARE";

// The game's name, its version and the copyright line on the backdrop, until
// a click, a key (used up) or 5 seconds. The pointer stays as it is. Leaves
// the drawing colour 1.
void ShowTitle();

}  // namespace bke
