// The three help pages and their navigation.
#pragma once

namespace bke {

// Shows the help screen on page 1 and lets the user turn the pages with the
// previous and next buttons or the cursor keys until MENU, m, M or Esc.
// Expects the pointer hidden and returns with it hidden, the help screen
// still on show for the caller to draw over.
void ShowHelp();

}  // namespace bke
