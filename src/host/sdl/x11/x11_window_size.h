// The size the X server gives a window now. Right after a change of full
// screen SDL takes the new size for granted, but the window manager makes
// the change (or not: there may be none).
#pragma once

#include <SDL.h>

#include <optional>
#include <utility>

namespace bke {

// Width and height; empty when the window is not an X11 one.
std::optional<std::pair<int, int>> X11WindowSize(SDL_Window* window);

}  // namespace bke
