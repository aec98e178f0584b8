#pragma once

namespace bke {

// Runs the game from Start-up to its end and gives the exit status; a
// platform error is reported and gives status 1.
int RunBke();

}  // namespace bke
