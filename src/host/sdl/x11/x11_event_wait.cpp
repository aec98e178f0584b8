#include "host/sdl/x11/x11_event_wait.h"

#include <poll.h>
#include <signal.h>

#include <ctime>

#include "host/desktop/quit_watchdog.h"
#include "host/sdl/x11/x11_window.h"

namespace bke {

namespace {

// The window's UnmapNotify and DestroyNotify, looked for without taking any
// event.
struct DestroyLook {
  Window window;
  bool unmapped = false, destroyed = false;
};

Bool NoteDestroy(Display*, XEvent* e, XPointer look) {
  auto* l = reinterpret_cast<DestroyLook*>(look);
  if (e->type == UnmapNotify && e->xunmap.window == l->window) l->unmapped = true;
  if (e->type == DestroyNotify && e->xdestroywindow.window == l->window) l->destroyed = true;
  return False;
}

class ConnectionWait final : public X11EventWait {
 public:
  ConnectionWait(Display* display, Window window) : display_(display), window_(window) {}

  bool WindowDestroyed() override {
    // What the server has sent, read first: with nothing queued there is
    // nothing to look through. (XCheckIfEvent, finding nothing, would read
    // the connection twice more.)
    if (XEventsQueued(display_, QueuedAfterReading) == 0) return false;
    DestroyLook look{window_};
    XEvent e;
    XCheckIfEvent(display_, &e, &NoteDestroy, reinterpret_cast<XPointer>(&look));
    // A destroyed window is unmapped first, and the server can send the
    // DestroyNotify apart from the UnmapNotify: after a round trip it is
    // here. (A window manager's iconify unmaps as well.)
    if (look.unmapped && !look.destroyed) {
      XSync(display_, False);
      XCheckIfEvent(display_, &e, &NoteDestroy, reinterpret_cast<XPointer>(&look));
    }
    return look.destroyed;
  }

  bool Wait(int ms) override {
    // SIGINT and SIGTERM wait until the poll, which lets them in: one that
    // came between the last look at SDL's queue and the poll would
    // otherwise leave the poll waiting for the next input.
    sigset_t quit, before;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quit, &before);
    if (WindowDestroyed()) {
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      return false;
    }
    SDL_PumpEvents();
    // Events that Xlib has read already are not on the descriptor any more;
    // the flush reads what came meanwhile, so the queue is looked at after
    // it.
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) &&
        XEventsQueued(display_, QueuedAfterFlush) == 0) {
      // The signal's own descriptor too: it may have reached another thread.
      pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {QuitSignalFd(), POLLIN, 0}};
      const timespec limit{ms / 1000, (ms % 1000) * 1000000L};
      const int ready =
          ::ppoll(fds, QuitSignalFd() >= 0 ? 2 : 1, ms < 0 ? nullptr : &limit, &before);
      if (ready == 0) {
        // Nothing came: nothing to read, and the queues are as they were.
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return true;
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (WindowDestroyed()) return false;
    SDL_PumpEvents();
    return true;
  }

 private:
  Display* display_;
  Window window_;
};

}  // namespace

std::unique_ptr<X11EventWait> OpenX11EventWait(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return nullptr;
  return std::make_unique<ConnectionWait>(x11->display, x11->window);
}

}  // namespace bke
