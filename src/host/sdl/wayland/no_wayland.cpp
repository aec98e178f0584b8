// What the host asks of its Wayland room (wayland/), answered where there
// is no Wayland: on Windows, and in a build without libwayland-client
// (BKE_WAYLAND off), whose SDL shows its windows on X11 alone.
#include "host/sdl/display_loss.h"
#include "host/sdl/wayland/wayland_pointer.h"

namespace bke {

bool WaylandConnectionBroken(SDL_Window*) { return false; }

std::unique_ptr<WaylandPointer> OpenWaylandPointer(SDL_Window*) { return nullptr; }

}  // namespace bke
