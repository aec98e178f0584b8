#include "host/sdl/x11/x11_window_size.h"

#include "host/sdl/x11/x11_error_trap.h"
#include "host/sdl/x11/x11_window.h"

namespace bke {

std::optional<std::pair<int, int>> X11WindowSize(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return std::nullopt;
  // A window that another client has destroyed gives BadWindow: no size,
  // never Xlib's report.
  X11ErrorTrap trap(x11->display);
  XWindowAttributes attributes;
  const bool got = XGetWindowAttributes(x11->display, x11->window, &attributes) != 0;
  if (trap.Check() != 0 || !got) return std::nullopt;
  return std::pair{attributes.width, attributes.height};
}

}  // namespace bke
