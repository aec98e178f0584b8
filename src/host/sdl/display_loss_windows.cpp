// The display's loss on Windows: neither X11 nor Wayland is there, and the
// desktop itself does not go away under a program, so only the line that
// says so remains.
#include <cstdio>
#include <string>

#include "host/sdl/display_loss.h"

namespace bke {

void TellDisplayGone(const char* name, const char* why) {
  std::fprintf(stderr, "bke: the display %s is gone (%s)\n", name && *name ? name : "", why);
}

// Never called: SDL's video driver on Windows is "windows".
void EndWhenX11ConnectionBreaks() {}

}  // namespace bke
