/*
 * Asks the X server for a window's current size.
 */
#include "host/sdl/x11_window_size.h"

#include "host/sdl/x11_window.h"

namespace bke {

std::optional<std::pair<int, int>> X11WindowSize(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  XWindowAttributes attributes;
  // x11 is tested first, so an empty one is never dereferenced.
  if (!x11 || !XGetWindowAttributes(x11->display, x11->window, &attributes)) return std::nullopt;
  return std::pair{attributes.width, attributes.height};
}

}  // namespace bke
