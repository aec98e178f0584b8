#include "host/sdl/window_picture.h"

#include <cstdlib>
#include <string>

#include "host/sdl/surface_picture.h"
#include "host/sdl/x11_picture.h"

namespace bke {

std::unique_ptr<WindowPicture> OpenWindowPicture(SDL_Window* window) {
  const bool surfaceNamed = std::getenv("SDL_FRAMEBUFFER_ACCELERATION") != nullptr;
  if (!surfaceNamed) {
    if (std::unique_ptr<WindowPicture> x11 = OpenX11Picture(window)) return x11;
  }
  std::unique_ptr<WindowPicture> surface = OpenSurfacePicture(window);
  if (surface) return surface;
  // SDL's reason alone ("Unknown window pixel format") does not tell a
  // player what to change.
  if (const int depth = X11DepthOf(window)) {
    const std::string said = SDL_GetError();
    const bool x11Draws = depth == 15 || depth == 16 || depth == 24 || depth == 30;
    SDL_SetError("bke does not draw on an X display of depth %d%s (SDL said: %s)", depth,
                 x11Draws && surfaceNamed
                     ? " through SDL's window surface, which SDL_FRAMEBUFFER_ACCELERATION chose"
                     : ", only at depth 15, 16, 24 and 30",
                 said.c_str());
  }
  return nullptr;
}

}  // namespace bke
