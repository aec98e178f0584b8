// What both systems' quit watchdogs share (quit_watchdog.h): who writes the
// closing screen, the game or the watchdog, and how the watchdog ends the
// program once a quit request has come. Each system's watchdog only says
// when the request has come.
#pragma once

#include "platform/machine.h"

namespace bke {

// Kept from StartQuitWatchdog for the watchdog's own closing screen.
void KeepClosingScreenAhead(bool outputWasClosed, const TextScreen& closingScreen);

// Called once, by the watchdog, when a quit request has come: wakes the
// host, gives the game kQuitGrace to end (and the program as long again
// after the game's end), else writes the closing screen itself, then ends
// the process.
[[noreturn]] void EndAfterQuitRequest();

// Never returns: for a thread that must not go on.
[[noreturn]] void BlockForGood();

}  // namespace bke
