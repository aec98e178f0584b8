// The picture scaled by the X server: the host sends the changed screen
// pixels at 640 by 480 and has the server copy each onto the window pixels
// whose centres lie on it, so neither the work nor the memory of a present
// grows with the window.
#pragma once

#include <SDL.h>

#include <memory>

#include "host/sdl/window_picture.h"

namespace bke {

// Null when the window is not an X11 window of 8, 16, 24 or 32 bits a
// pixel in true or direct colour; the caller then draws another way.
std::unique_ptr<WindowPicture> OpenX11Picture(SDL_Window* window);

// The depth (bits of colour a pixel) of an X11 window; 0 for another kind.
int X11DepthOf(SDL_Window* window);

}  // namespace bke
