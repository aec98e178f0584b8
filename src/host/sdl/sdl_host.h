// The desktop host: an SDL2 window that shows the emulated screen, the PC
// keyboard and mouse, and the PC speaker as a band-limited square wave.
//
// Settings (host/desktop/desktop_settings.h) from the settings file, the
// environment (BKE_SCALE, BKE_FULLSCREEN, BKE_VOLUME) and the command line,
// the later winning. Keys the game never sees: Alt+Enter and F11 toggle full
// screen, F12 writes the picture to bke-NNNN.png (host/desktop/
// picture_directory.h says where), Ctrl+M mutes and unmutes, Ctrl+S turns
// sharp scaling on and off; each says what it did in the window's title.
// BKE_TRACE_FIRST_FRAME=1 reports the first frame shown, for the
// benchmarks (host/picture/first_frame_trace.h).
#pragma once

#include <memory>

#include "host/desktop/bar_caption.h"
#include "host/desktop/host_settings.h"
#include "platform/host.h"

namespace bke {

// Starts the video, with `options` from the command line over the other
// settings; the window opens with the graphics screen, the audio device when
// the first tone is due (a missing audio device means a silent game).
// Without a display it says so in one line on standard error and returns null.
// `font`, the game's font once it is loaded, writes the host keys' feedback
// in the black bars in full screen; without it only the title says it.
std::unique_ptr<Host> OpenSdlHost(const SettingsLayer& options = {},
                                  const GlyphTable* font = nullptr);

}  // namespace bke
