// What the host asks of its X11 room (x11/), answered for Windows, where no
// window is an X11 one: the host then uses SDL's own wait, size and drawing,
// as it does on Wayland.
#include "host/sdl/x11/x11_error_catch.h"
#include "host/sdl/x11/x11_event_wait.h"
#include "host/sdl/x11/x11_picture.h"
#include "host/sdl/x11/x11_window_size.h"

namespace bke {

bool WithoutX11Errors(SDL_Window*, const std::function<void()>& requests) {
  requests();
  return true;
}

void ForgiveErrorsOfDestroyedWindow(SDL_Window*) {}

std::unique_ptr<X11EventWait> OpenX11EventWait(SDL_Window*) { return nullptr; }

std::optional<std::pair<int, int>> X11WindowSize(SDL_Window*) { return std::nullopt; }

std::unique_ptr<WindowPicture> OpenX11Picture(SDL_Window*) { return nullptr; }

int X11DepthOf(SDL_Window*) { return 0; }

}  // namespace bke
