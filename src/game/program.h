#pragma once

namespace bke {

// Runs the game from Start-up to its end and gives the exit status. At the
// end the text screen goes to standard output, with ANSI colours when
// `colourOutput` is set; a platform error is reported and gives status 1.
int RunBke(bool colourOutput);

}  // namespace bke
