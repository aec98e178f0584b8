// A display that goes away under the game (the X server killed, the Wayland
// compositor gone) ends it the same way under both: one line on standard
// error saying so, and status 1, without the closing screen, which belongs
// to the ways out the player chooses.
#pragma once

#include <SDL.h>

namespace bke {

// Under X11: from now on a broken connection to the X server ends the
// program at once. Xlib's handler for it must not return, and nothing that
// unwinds may run past Xlib's own frames, so the program ends inside it.
void EndWhenX11ConnectionBreaks();

// Under Wayland SDL turns a broken connection into SDL_QUIT, as it does a
// signal: true when the one just received came from the connection.
bool WaylandConnectionBroken(SDL_Window* window);

// The line that says the display of `window` is gone.
void TellDisplayGone(const char* name, const char* why);

}  // namespace bke
