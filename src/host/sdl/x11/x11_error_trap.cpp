#include "host/sdl/x11/x11_error_trap.h"

#include <optional>

#include "host/sdl/x11/x11_error_catch.h"

namespace bke {

namespace {

// The trap that lives now: one at a time, on the thread that draws.
X11ErrorTrap* current = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), first_(NextRequest(display)), previous_(XSetErrorHandler(&Handle)) {
  current = this;
}

X11ErrorTrap::~X11ErrorTrap() {
  // Errors still on their way belong to this trap's requests: they are
  // waited for before the handler goes back, when there were requests
  // since the last Check.
  if (NextRequest(display_) != first_) XSync(display_, False);
  XSetErrorHandler(previous_);
  current = nullptr;
}

int X11ErrorTrap::Check() {
  XSync(display_, False);
  const int error = error_;
  error_ = 0;
  first_ = NextRequest(display_);
  return error;
}

int X11ErrorTrap::Handle(Display* display, XErrorEvent* error) {
  X11ErrorTrap* trap = current;
  if (trap && display == trap->display_ && error->serial >= trap->first_) {
    if (!trap->error_) trap->error_ = error->error_code;
    return 0;
  }
  return trap && trap->previous_ ? trap->previous_(display, error) : 0;
}

bool WithoutX11Errors(SDL_Window* window, const std::function<void()>& requests) {
  const std::optional<X11Window> x11 = window ? X11WindowOf(window) : std::nullopt;
  if (!x11) {
    requests();
    return true;
  }
  X11ErrorTrap trap(x11->display);
  requests();
  return trap.Check() == 0;
}

}  // namespace bke
