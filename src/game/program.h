#pragma once

#include "platform/machine.h"

namespace bke {

// Runs the game from Start-up to its end and gives the exit status; a
// platform error is reported and gives status 1.
int RunBke();

// The text screen of the closing screen, made ahead for a program that must
// end before the game can write it (quit_watchdog.h); the machine is left as
// at program start. The closing screen is the same on every run.
TextScreen ClosingScreenAhead();

}  // namespace bke
