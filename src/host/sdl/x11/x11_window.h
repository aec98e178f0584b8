// The X11 window beneath an SDL window, for the parts of the host that talk
// to the X server themselves. Includes Xlib's header, with its macros: for
// the x11_* files only.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <optional>

namespace bke {

struct X11Window {
  Display* display;
  Window window;
};

// Empty when SDL's window is not an X11 one.
std::optional<X11Window> X11WindowOf(SDL_Window* window);

}  // namespace bke
