// Windows has no Wayland: SDL's own pointer image is used.
#include "host/sdl/wayland/wayland_pointer.h"

namespace bke {

std::unique_ptr<WaylandPointer> OpenWaylandPointer(SDL_Window*) { return nullptr; }

}  // namespace bke
