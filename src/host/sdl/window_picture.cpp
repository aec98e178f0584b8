#include "host/sdl/window_picture.h"

#include <cstdlib>

#include "host/sdl/surface_picture.h"
#include "host/sdl/x11_picture.h"

namespace bke {

std::unique_ptr<WindowPicture> OpenWindowPicture(SDL_Window* window) {
  if (!std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) {
    if (std::unique_ptr<WindowPicture> x11 = OpenX11Picture(window)) return x11;
  }
  return OpenSurfacePicture(window);
}

}  // namespace bke
