// X errors of the host's own requests, caught as results. Xlib hands every
// X error to one process-wide handler, which by default (and behind SDL's
// own) prints a report and ends the program with status 1: a BadAlloc for a
// pixmap the server has no memory for would end the game. While a trap
// lives, the errors of the requests made since it began are kept for it;
// an error of an earlier request (SDL's, arriving late) still goes to the
// handler that was there before.
#pragma once

#include "host/sdl/x11/x11_window.h"

namespace bke {

class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits until the X server has handled every request made since the trap
  // began (XSync); the error code of the first that failed (BadAlloc, ...),
  // 0 when none did. The trap then goes on with the requests made after.
  int Check();

 private:
  static int Handle(Display* display, XErrorEvent* error);

  Display* display_;
  unsigned long first_;  // the serial of the first request caught
  int error_ = 0;
  XErrorHandler previous_;
};

}  // namespace bke
