#include "host/sdl/x11/x11_window_gone.h"

#include "host/sdl/x11/x11_error_catch.h"

namespace bke {

namespace {

Display* gameDisplay = nullptr;
Window gameWindow = 0;
XErrorHandler before = nullptr;

// A window that exists is never a bad window or drawable, so these errors
// can only mean that another client destroyed it.
int ForgiveGoneWindow(Display* display, XErrorEvent* error) {
  if (display == gameDisplay && error->resourceid == gameWindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    return 0;
  }
  return before ? before(display, error) : 0;
}

}  // namespace

void ForgiveErrorsOfGoneWindow(Display* display, Window window) {
  if (gameDisplay) return;
  gameDisplay = display;
  gameWindow = window;
  before = XSetErrorHandler(&ForgiveGoneWindow);
}

void ForgiveErrorsOfDestroyedWindow(SDL_Window* window) {
  if (const std::optional<X11Window> x11 = X11WindowOf(window)) {
    ForgiveErrorsOfGoneWindow(x11->display, x11->window);
  }
}

}  // namespace bke
