// The browser host: the emulated screen on a canvas of the page, the PC
// keyboard and mouse from the page's events, the PC speaker on Web Audio.
// The game's waits yield to the browser (the program is built with
// ASYNCIFY), so the page stays live while the game runs as one loop.
//
// Keys the game never sees: F11 and Alt+Enter toggle full screen; keys with
// Ctrl, Alt or Meta stay the browser's.
#pragma once

#include <memory>

#include "platform/host.h"

namespace bke {

// Starts listening to the page's keyboard and mouse; the host's end gives
// them back to the browser.
std::unique_ptr<Host> OpenWebHost();

}  // namespace bke
