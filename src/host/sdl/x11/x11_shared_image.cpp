#include "host/sdl/x11/x11_shared_image.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace bke {

bool LocalDisplayName(const char* name) {
  return name && (name[0] == ':' || name[0] == '/' || std::strncmp(name, "unix:", 5) == 0);
}

struct X11SharedImage::Segment {
  XShmSegmentInfo info{};
  ~Segment() {
    if (info.shmaddr && info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(info.shmaddr);
  }
};

std::unique_ptr<X11SharedImage> X11SharedImage::Open(Display* display, Visual* visual, int depth,
                                                     int width, int height, X11ErrorTrap& trap) {
  if (!LocalDisplayName(DisplayString(display)) || !XShmQueryExtension(display)) return nullptr;
  auto segment = std::make_unique<Segment>();
  XImage* image =
      XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &segment->info, width, height);
  if (!image) return nullptr;
  auto drop = [&] {
    image->data = nullptr;  // the segment's
    XDestroyImage(image);
    return nullptr;
  };
  segment->info.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (segment->info.shmid < 0) return drop();
  segment->info.shmaddr = static_cast<char*>(shmat(segment->info.shmid, nullptr, 0));
  segment->info.readOnly = False;
  if (segment->info.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    return drop();
  }
  image->data = segment->info.shmaddr;
  // A server that cannot reach the memory (another user's, a container's)
  // refuses it with BadAccess.
  XShmAttach(display, &segment->info);
  const bool attached = trap.Check() == 0;
  // Marked for removal once both have let go, so that no segment outlives
  // the program, however it ends.
  shmctl(segment->info.shmid, IPC_RMID, nullptr);
  if (!attached) return drop();
  return std::unique_ptr<X11SharedImage>(new X11SharedImage(display, image, std::move(segment)));
}

X11SharedImage::X11SharedImage(Display* display, XImage* image, std::unique_ptr<Segment> segment)
    : display_(display), image_(image), segment_(std::move(segment)) {}

X11SharedImage::~X11SharedImage() {
  XShmDetach(display_, &segment_->info);
  image_->data = nullptr;  // the segment's
  XDestroyImage(image_);
  // The server takes the detach before it could read the memory again;
  // the segment goes once the server has let go too.
  XFlush(display_);
}

bool X11SharedImage::Ready() {
  if (LastKnownRequestProcessed(display_) >= lastPut_) return true;
  XEventsQueued(display_, QueuedAfterReading);
  return LastKnownRequestProcessed(display_) >= lastPut_;
}

void X11SharedImage::Put(Drawable to, GC gc, int x, int y, int w, int h) {
  lastPut_ = NextRequest(display_);
  // No completion event is asked for: it would wake the host once more
  // each present. Any later event or reply tells Ready that the server has
  // read the pixels, for its serial is past the Put's.
  XShmPutImage(display_, to, gc, image_, x, y, x, y, w, h, False);
}

}  // namespace bke
