// The picture's pixels in memory that the X server shares (the MIT-SHM
// extension): a present names the area in a short request, and the server
// reads the pixels itself, where XPutImage would copy them through the
// socket twice. Only for a server on this machine.
#pragma once

#include <memory>

#include "host/sdl/x11/x11_error_trap.h"
#include "host/sdl/x11/x11_window.h"

namespace bke {

// Whether a display of this name (DISPLAY's form) is reached through a
// socket of this machine: ":0", "unix:0", a socket's path. Over the network
// a segment's number would name memory of this machine to a server on
// another.
bool LocalDisplayName(const char* name);

class X11SharedImage {
 public:
  // An image of `width` by `height` in the format of `visual` and `depth`;
  // null when the server has no MIT-SHM, is reached over the network, or
  // refuses the memory. `trap` must be catching: the attach is checked with
  // it (a round trip, once).
  static std::unique_ptr<X11SharedImage> Open(Display* display, Visual* visual, int depth,
                                              int width, int height, X11ErrorTrap& trap);
  ~X11SharedImage();
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  XImage* Image() const { return image_; }
  // Whether the server is known to be done with what the last Put sent,
  // so that the pixels may be written again: it has sent something since
  // (an event, a reply). Reads what has come, without waiting; until then
  // another way must carry the picture.
  bool Ready();
  // Has the server copy the area at (x, y) of the image to the same place
  // of `to`.
  void Put(Drawable to, GC gc, int x, int y, int w, int h);

 private:
  struct Segment;
  X11SharedImage(Display* display, XImage* image, std::unique_ptr<Segment> segment);

  Display* display_;
  XImage* image_;
  std::unique_ptr<Segment> segment_;
  unsigned long lastPut_ = 0;  // the serial of the last Put's request, 0 for none
};

}  // namespace bke
