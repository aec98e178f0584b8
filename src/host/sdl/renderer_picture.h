// The picture scaled by the host into a texture of the window's own pixels,
// which an SDL renderer puts on the window one to one. Where SDL's window
// surface counts in window points (SDL 2.26 under Wayland: half the pixels
// on an output of scale 2, which the compositor then blurs up), this draws
// at the output's pixels, so that sharp scaling stays whole in them.
#pragma once

#include <SDL.h>

#include <memory>

#include "host/sdl/window_picture.h"

namespace bke {

// Null, with SDL_GetError saying why, when the window has no accelerated
// renderer whose output is its size in pixels.
std::unique_ptr<WindowPicture> OpenRendererPicture(SDL_Window* window);

}  // namespace bke
