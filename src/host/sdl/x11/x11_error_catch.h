// SDL calls whose X requests may fail (a large colour cursor on a server
// short of memory: BadAlloc), run so that the failure is a result rather
// than the end of the program. Free of Xlib's header, for the rest of the host.
#pragma once

#include <SDL.h>

#include <functional>

namespace bke {

// Runs `requests` and waits for the X server to handle them; false when one
// of them failed. Under another video driver it only runs them.
bool WithoutX11Errors(SDL_Window* window, const std::function<void()>& requests);

// Under X11, ForgiveErrorsOfGoneWindow (x11_window_gone.h) for `window`.
void ForgiveErrorsOfDestroyedWindow(SDL_Window* window);

}  // namespace bke
