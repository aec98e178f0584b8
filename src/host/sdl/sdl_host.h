// The desktop host: an SDL2 window that shows the emulated screen, the PC
// keyboard and mouse, and the PC speaker as a band-limited square wave.
#pragma once

#include <memory>

#include "host/host.h"

namespace bke {

// Opens the window and the audio device (a missing audio device means a
// silent game). Without a display it says so in one line on standard error
// and returns null.
std::unique_ptr<Host> OpenSdlHost();

}  // namespace bke
