// The errors of requests that name the game's window after another client
// destroyed it (SDL's present, its pointer grabs on the focus going):
// Xlib would hand them to the handler that ends the program, though the
// game ends on the window's DestroyNotify, as when the player closes it.
#pragma once

#include "host/sdl/x11/x11_window.h"

namespace bke {

// From now on a BadWindow or BadDrawable naming `window` is dropped, and
// every other error goes to the handler from before. Once a process; to be
// called before any X11ErrorTrap is made, which would else put back the
// handler it found when it ends.
void ForgiveErrorsOfGoneWindow(Display* display, Window window);

}  // namespace bke
