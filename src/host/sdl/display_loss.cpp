#include "host/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bke {

namespace {

int EndForBrokenConnection(Display* display) {
  TellDisplayGone(DisplayString(display), "the X server closed the connection");
  // Without unwinding: the window and the picture would ask the dead
  // connection again on the way out.
  _exit(1);
}

}  // namespace

void TellDisplayGone(const char* name, const char* why) {
  // Written in one call, without stdio, which may be in use where Xlib
  // calls its handler.
  const std::string line =
      std::string("bke: the display ") + (name && *name ? name : "") + " is gone (" + why + ")\n";
  const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  static_cast<void>(written);  // nothing more can be done about it
}

void EndWhenX11ConnectionBreaks() { XSetIOErrorHandler(EndForBrokenConnection); }

}  // namespace bke
