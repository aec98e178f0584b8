/*
 * Reads the fatal error libwayland keeps for SDL's connection, without sending anything.
 */
#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include "host/sdl/display_loss.h"

namespace bke {

bool WaylandConnectionBroken(SDL_Window* window) {
  if (!window) return false;
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the rest.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace bke
