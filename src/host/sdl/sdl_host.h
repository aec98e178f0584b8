// The desktop host: an SDL2 window that shows the emulated screen, the PC
// keyboard and mouse, and the PC speaker as a band-limited square wave.
//
// Settings from the environment: BKE_SCALE (window scale 1..32; default the
// largest whole multiple of 640x480 within 90% of the desktop),
// BKE_FULLSCREEN=1 (start full screen), BKE_VOLUME (0..100, 0 mutes;
// default 25). Keys the game never sees: Alt+Enter and F11 toggle full
// screen, F12 writes the picture to bke-NNNN.png in the current directory,
// Ctrl+M mutes and unmutes. BKE_TRACE_FIRST_FRAME=1 reports the first frame
// shown, for the benchmarks (host/common/first_frame_trace.h).
#pragma once

#include <memory>

#include "host/host.h"

namespace bke {

// Opens the window; the audio device opens when the first tone is due (a
// missing audio device means a silent game). Without a display it says so
// in one line on standard error and returns null.
std::unique_ptr<Host> OpenSdlHost();

}  // namespace bke
