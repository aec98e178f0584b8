// X errors of the host's own requests, caught as results. Xlib hands every
// X error to one process-wide handler, which by default (and behind SDL's
// own) prints a report and ends the program with status 1: a BadAlloc for a
// pixmap the server has no memory for would end the game. While a trap
// lives, the errors of its own requests are kept for it; an error of any
// other request (SDL's) still goes to the handler that was there before.
// Traps nest: the one made last lets go first.
#pragma once

#include <vector>

#include "host/sdl/x11/x11_window.h"

namespace bke {

class X11ErrorTrap {
 public:
  // The requests made from here on are the trap's, until Pause.
  explicit X11ErrorTrap(Display* display);
  // Waits for the errors of its requests that may still come (a round
  // trip, only when the server has not yet answered past them).
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // The requests made from Pause to Resume are not the trap's: a trap that
  // lives on between a picture's presents leaves SDL's requests alone.
  void Pause();
  void Resume();

  // Waits until the X server has handled every request made so far
  // (XSync); the error code of the first of the trap's that failed
  // (BadAlloc, ...), 0 when none did. Forgets that error.
  int Check();
  // The same without waiting: the first error of the trap's requests that
  // has arrived so far, whoever read it from the connection. An error of a
  // request the server has not yet answered comes to a later call.
  int Arrived();

 private:
  // Serials first <= s < end; end 0 while the span is open.
  struct Span {
    unsigned long first, end;
  };
  static int Handle(Display* display, XErrorEvent* error);
  bool Owns(Display* display, unsigned long serial) const;
  // Forgets the spans the server has answered past.
  void ForgetAnswered();
  int TakeError();

  Display* display_;
  std::vector<Span> spans_;
  int error_ = 0;
  XErrorHandler previous_;
  X11ErrorTrap* outer_;  // the trap that lived when this one began
};

}  // namespace bke
