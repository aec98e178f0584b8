// Waiting for the window system under X11 on the X connection itself.
//
// SDL's own wait (SDL_WaitEventTimeout) wakes itself by sending an event to
// the window over a second X connection whenever an event comes in while it
// waits. When that event is the window being closed, the window can be gone
// by the time the X server handles the wake-up; the server's BadWindow then
// ends the program with status 1 as it closes. A wait on the connection's
// descriptor needs no wake-up: input from the X server, or SIGINT or SIGTERM
// (quit_watchdog.h), ends it.
#pragma once

#include <SDL.h>

#include <memory>

namespace bke {

class X11EventWait {
 public:
  virtual ~X11EventWait() = default;
  // Gathers the window system's events into SDL's queue (SDL_PumpEvents)
  // and, when there are none, first waits until the X server sends
  // something, SIGINT or SIGTERM comes, or `ms` milliseconds have passed
  // (-1: no limit). False, with nothing gathered, when the window is gone.
  virtual bool Wait(int ms) = 0;
  // Whether another client (xdotool windowclose, a window manager's kill)
  // has destroyed the window. SDL must then not see the window's events,
  // nor be asked to do anything with it: its requests on the window would
  // fail, and its error handler ends the program with status 1.
  virtual bool WindowDestroyed() = 0;
};

// Null when the window is not an X11 one; SDL's own wait is then used.
std::unique_ptr<X11EventWait> OpenX11EventWait(SDL_Window* window);

}  // namespace bke
