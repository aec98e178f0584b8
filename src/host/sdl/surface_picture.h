// The picture scaled by the host into SDL's surface of the window, of which
// the window system is sent only the rectangles that changed.
#pragma once

#include <SDL.h>

#include <memory>

#include "host/sdl/window_picture.h"

namespace bke {

// Null, with SDL_GetError saying why, when the window has no surface of 2,
// 3 or 4 bytes a pixel.
std::unique_ptr<WindowPicture> OpenSurfacePicture(SDL_Window* window);

}  // namespace bke
