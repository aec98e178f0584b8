#include "host/sdl/x11_event_wait.h"

#include <poll.h>
#include <signal.h>

#include <ctime>

#include "host/sdl/x11_window.h"

namespace bke {

namespace {

class ConnectionWait final : public X11EventWait {
 public:
  explicit ConnectionWait(Display* display) : display_(display) {}

  void Wait(int ms) override {
    // SIGINT and SIGTERM wait until the poll, which lets them in: one that
    // came between the last look at SDL's queue and the poll would
    // otherwise leave the poll waiting for the next input.
    sigset_t quit, before;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quit, &before);
    SDL_PumpEvents();
    // Events that Xlib has read already are not on the descriptor any more.
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) &&
        XEventsQueued(display_, QueuedAlready) == 0) {
      XFlush(display_);
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      const timespec limit{ms / 1000, (ms % 1000) * 1000000L};
      ::ppoll(&connection, 1, ms < 0 ? nullptr : &limit, &before);  // input, time-out or signal
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    SDL_PumpEvents();
  }

 private:
  Display* display_;
};

}  // namespace

std::unique_ptr<X11EventWait> OpenX11EventWait(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return nullptr;
  return std::make_unique<ConnectionWait>(x11->display);
}

}  // namespace bke
