#include "host/sdl/wayland/wayland_pointer.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/picture/pointer_arrow.h"

namespace bke {

namespace {

// wl_surface.set_buffer_scale came with wl_compositor 3, wl_pointer.release
// with wl_seat 3; nothing newer is needed.
constexpr uint32_t kCompositorVersion = 3;
constexpr uint32_t kSeatVersion = 3;

int RoundUp(int n, int step) { return (n + step - 1) / step * step; }

class Pointer final : public WaylandPointer {
 public:
  Pointer(wl_display* display, wl_surface* window) : display_(display), window_(window) {}
  ~Pointer() override;
  // Binds the compositor, the shared memory and the first seat on a queue
  // of this pointer's own; false when one is missing or has no pointer.
  bool Open();

  void Fit(int arrowScale, int bufferScale) override;
  void Show(bool shown) override {
    if (shown == shown_) return;
    shown_ = shown;
    Apply();
  }
  void Dispatch() override { wl_display_dispatch_queue_pending(display_, queue_); }
  void SdlEntered() override { Apply(); }

 private:
  // The arrow's pixels, `width` x `height`, at the top left of a buffer of
  // `bufferWidth` x `bufferHeight`, transparent around it.
  wl_buffer* MakeBuffer(const std::vector<uint32_t>& arrow, int width, int height, int bufferWidth,
                        int bufferHeight);
  // Sets the image, or none, while the pointer is in the window: the
  // compositor takes it only with the serial of the pointer's entry.
  void Apply();
  void SeatCapabilities(uint32_t capabilities);

  static const wl_registry_listener kRegistryListener;
  static const wl_seat_listener kSeatListener;
  static const wl_pointer_listener kPointerListener;

  wl_display* display_;
  wl_surface* window_;  // SDL's surface of the window
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_surface* surface_ = nullptr;  // the arrow's
  wl_buffer* buffer_ = nullptr;
  uint32_t enterSerial_ = 0;
  bool entered_ = false;
  bool shown_ = false;
  int arrowScale_ = 0;
  int bufferScale_ = 0;
};

const wl_registry_listener Pointer::kRegistryListener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
      auto* self = static_cast<Pointer*>(data);
      const std::string_view kind = interface;
      if (kind == wl_compositor_interface.name && version >= kCompositorVersion &&
          !self->compositor_) {
        self->compositor_ = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, kCompositorVersion));
      } else if (kind == wl_shm_interface.name && !self->shm_) {
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
      } else if (kind == wl_seat_interface.name && version >= kSeatVersion && !self->seat_) {
        // The first seat, as SDL takes.
        self->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, kSeatVersion));
        wl_seat_add_listener(self->seat_, &kSeatListener, self);
      }
    },
    [](void*, wl_registry*, uint32_t) {},
};

const wl_seat_listener Pointer::kSeatListener = {
    [](void* data, wl_seat*, uint32_t capabilities) {
      static_cast<Pointer*>(data)->SeatCapabilities(capabilities);
    },
    [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener Pointer::kPointerListener = {
    // enter
    [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
      auto* self = static_cast<Pointer*>(data);
      // The window's frame, drawn by libdecor, sets its own image.
      if (surface != self->window_) return;
      self->entered_ = true;
      self->enterSerial_ = serial;
      self->Apply();
    },
    // leave
    [](void* data, wl_pointer*, uint32_t, wl_surface* surface) {
      auto* self = static_cast<Pointer*>(data);
      if (surface == self->window_) self->entered_ = false;
    },
    // motion, button, axis: SDL's own pointer reports them
    [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    // (the events of later versions are not sent to version 3)
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

bool Pointer::Open() {
  // The registry, and all that is bound from it, on this pointer's queue:
  // SDL's dispatch of its own queue never sees them.
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  if (!wrapped) return false;
  queue_ = wl_display_create_queue(display_);
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
  registry_ = wl_display_get_registry(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The globals, then the seat's capabilities.
  if (wl_display_roundtrip_queue(display_, queue_) < 0) return false;
  if (!compositor_ || !shm_ || !seat_) return false;
  if (wl_display_roundtrip_queue(display_, queue_) < 0 || !pointer_) return false;
  surface_ = wl_compositor_create_surface(compositor_);
  return surface_ != nullptr;
}

Pointer::~Pointer() {
  if (pointer_) wl_pointer_release(pointer_);
  if (surface_) wl_surface_destroy(surface_);
  if (buffer_) wl_buffer_destroy(buffer_);
  if (seat_) wl_seat_destroy(seat_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  if (queue_) wl_event_queue_destroy(queue_);
  wl_display_flush(display_);
}

void Pointer::SeatCapabilities(uint32_t capabilities) {
  const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (hasPointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!hasPointer && pointer_) {
    wl_pointer_release(pointer_);
    pointer_ = nullptr;
    entered_ = false;
  }
}

void Pointer::Fit(int arrowScale, int bufferScale) {
  if (arrowScale == arrowScale_ && bufferScale == bufferScale_) return;
  // A surface of scale n takes only buffers a whole number of points wide
  // and high.
  const int width = kArrowWidth * arrowScale;
  const int height = kArrowHeight * arrowScale;
  wl_buffer* buffer = MakeBuffer(ArrowPixels(arrowScale), width, height,
                                 RoundUp(width, bufferScale), RoundUp(height, bufferScale));
  // Short of memory: the last image stays.
  if (!buffer) return;
  wl_surface_set_buffer_scale(surface_, bufferScale);
  wl_surface_attach(surface_, buffer, 0, 0);
  wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(surface_);
  // The compositor has the new buffer before it hears of the old one's end.
  if (buffer_) wl_buffer_destroy(buffer_);
  buffer_ = buffer;
  arrowScale_ = arrowScale;
  bufferScale_ = bufferScale;
  Apply();
}

wl_buffer* Pointer::MakeBuffer(const std::vector<uint32_t>& arrow, int width, int height,
                               int bufferWidth, int bufferHeight) {
  const int stride = bufferWidth * static_cast<int>(sizeof(uint32_t));
  const int size = stride * bufferHeight;
  const int fd = memfd_create("bke-pointer", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* mapped = ftruncate(fd, size) == 0
                     ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (mapped == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  // The file starts as zeros: transparent, in the premultiplied ARGB that
  // Wayland takes (the arrow has only opaque and clear pixels).
  auto* pixels = static_cast<uint32_t*>(mapped);
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels + static_cast<size_t>(y) * bufferWidth,
                arrow.data() + static_cast<size_t>(y) * width, width * sizeof(uint32_t));
  }
  munmap(mapped, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, bufferWidth, bufferHeight, stride, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

void Pointer::Apply() {
  if (!pointer_ || !entered_) return;
  // The hot spot is the arrow's top-left pixel.
  wl_pointer_set_cursor(pointer_, enterSerial_, shown_ && buffer_ ? surface_ : nullptr, 0, 0);
  wl_display_flush(display_);
}

}  // namespace

std::unique_ptr<WaylandPointer> OpenWaylandPointer(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  auto pointer = std::make_unique<Pointer>(info.info.wl.display, info.info.wl.surface);
  if (!pointer->Open()) return nullptr;
  return pointer;
}

}  // namespace bke
