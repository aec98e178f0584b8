#include "host/sdl/x11/x11_picture.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "host/picture/picture_pixels.h"
#include "host/sdl/x11/x11_error_trap.h"
#include "host/sdl/x11/x11_shared_image.h"
#include "host/sdl/x11/x11_window.h"
#include "platform/screen.h"

namespace bke {

namespace {

constexpr int kWidth = GraphicsScreen::kWidth;
constexpr int kHeight = GraphicsScreen::kHeight;
// The largest whole scale k that X Render draws exactly. Window pixel x
// samples the screen at (x + 0.5) / k, which lies at least 0.5 / k from the
// edge of a screen pixel; with 1 / k rounded to 16 fraction bits the sample
// drifts by up to 640 k / 2^17 at the far edge, which stays below that
// margin up to k = 10. (A matrix that leaves the division to its third row
// would be exact at every scale, but the X server takes it as projective
// and draws it on its slow path.)
constexpr int kMaxRenderScale = 10;

// An 8-bit channel in the bits of `mask`: its high bits when the channel is
// narrower, and in a wider one (10 bits of deep colour) its high bits
// repeated below it, so that full stays full.
uint32_t Channel(uint8_t value, unsigned long mask) {
  const int bits = std::popcount(mask), shift = std::countr_zero(mask);
  if (bits == 0 || bits > 16) return 0;
  uint32_t v = bits >= 8 ? uint32_t{value} << (bits - 8) : uint32_t{value} >> (8 - bits);
  if (bits > 8) v |= uint32_t{value} >> (16 - bits);
  return v << shift;
}

// Calls copy(from, to, count) for every run of window lines that shows screen
// lines first..last-1: window line `to + i` shows screen line `from + i`.
// The window lines on screen line s are start(s) up to start(s + 1), so at a
// whole scale above 1 every window line is a run of its own, and at scale 1
// the whole area is one.
template <typename Start, typename Copy>
void ForEachRun(int first, int last, Start start, Copy copy) {
  int from = 0, to = 0, count = 0;
  for (int s = first; s < last; ++s) {
    for (int w = start(s); w < start(s + 1); ++w) {
      if (count > 0 && s == from + count && w == to + count) {
        ++count;
        continue;
      }
      if (count > 0) copy(from, to, count);
      from = s;
      to = w;
      count = 1;
    }
  }
  if (count > 0) copy(from, to, count);
}

class X11Picture final : public WindowPicture {
 public:
  X11Picture(SDL_Window* sdlWindow, Display* display, Window window, const XWindowAttributes& a);
  ~X11Picture() override;
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  bool Usable() const { return made_ && image_ && BytesPerPixel() > 0; }

 private:
  Target Begin() override;
  bool Refit(const PictureRect& fit) override;
  uint32_t PixelOf(Rgb c) const override;
  void FillBlack(const PictureRect& r) override;
  void Fill(const std::vector<PictureRect>& rects, uint32_t pixel) override;
  void Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours) override;
  bool End(bool whole) override;

  // 1, 2, 3 or 4 for the window's pixels, 0 for a size not drawn.
  int BytesPerPixel() const;

  SDL_Window* sdlWindow_;
  Display* display_;
  // Catches the errors of the picture's own requests, from its making to
  // its end: between presents it is paused, and SDL's requests are left to
  // SDL. A present does not wait for the server's answer; a failure is
  // seen by a later one.
  X11ErrorTrap trap_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_;
  // The screen's pixels in the window's format, on the server: what changed
  // goes there first.
  Pixmap screen_;
  // At a whole scale the X Render extension draws `screen_` scaled onto
  // the window in one request; 0 without the extension.
  ::Picture screenPicture_ = 0, windowPicture_ = 0;
  int wholeScale_ = 0;  // the scale `screenPicture_` is set to, 0 for none
  // At other scales the screen stretched across to the picture's width, a
  // band of `acrossRows_` screen rows at a time (all 480 unless the server
  // is short of memory): each screen column is copied onto the columns that
  // show it, then each row of this onto the window rows that show it.
  Pixmap across_ = 0;
  int acrossWidth_ = 0, acrossRows_ = 0;
  bool made_ = false;  // every resource made
  bool toldNoMemory_ = false;
  // The pixels on their way to `screen_`, 640 by 480 in the window's
  // format, drawn there by a scaler at scale 1: in memory shared with the
  // server where it can be, else sent through the connection.
  std::vector<uint8_t> pixels_;
  PictureScaler unscaled_;
  XImage* image_;
  std::unique_ptr<X11SharedImage> shared_;
  // Whether this present draws into `shared_`: not while the server may
  // still be reading what the last present put there.
  bool sharing_ = false;
  PictureScaler scaler_;
};

X11Picture::X11Picture(SDL_Window* sdlWindow, Display* display, Window window,
                       const XWindowAttributes& a)
    : sdlWindow_(sdlWindow),
      display_(display),
      trap_(display),
      window_(window),
      visual_(a.visual),
      depth_(a.depth) {
  unscaled_.Fit({0, 0, kWidth, kHeight});
  XGCValues values{};
  values.graphics_exposures = False;  // copies between drawables of our own
  gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
  screen_ = XCreatePixmap(display_, window_, kWidth, kHeight, depth_);
  // Xlib takes the size of a pixel from the server's format for the depth.
  image_ = XCreateImage(display_, visual_, depth_, ZPixmap, 0, nullptr, kWidth, kHeight, 32, 0);
  if (!image_) {
    trap_.Pause();
    return;
  }
  made_ = true;
  pixels_.resize(static_cast<size_t>(image_->bytes_per_line) * kHeight);
  image_->data = reinterpret_cast<char*>(pixels_.data());
  // The pixels are written in this machine's byte order; Xlib reorders them
  // for a server of the other.
  image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  int event = 0, error = 0;
  if (XRenderQueryExtension(display_, &event, &error)) {
    if (const XRenderPictFormat* format = XRenderFindVisualFormat(display_, visual_)) {
      screenPicture_ = XRenderCreatePicture(display_, screen_, format, 0, nullptr);
      windowPicture_ = XRenderCreatePicture(display_, window_, format, 0, nullptr);
      XRenderSetPictureFilter(display_, screenPicture_, FilterNearest, nullptr, 0);
    }
  }
  // A server short of memory refuses the pixmap (BadAlloc): SDL's window
  // surface draws instead.
  if (trap_.Check() != 0) made_ = false;
  if (made_) shared_ = X11SharedImage::Open(display_, visual_, depth_, kWidth, kHeight, trap_);
  trap_.Pause();
}

X11Picture::~X11Picture() {
  // The window may be gone, and its picture with it: the trap waits for
  // the errors as it ends.
  trap_.Resume();
  shared_.reset();
  if (image_) {
    image_->data = nullptr;  // the vector's
    XDestroyImage(image_);
  }
  if (screenPicture_) XRenderFreePicture(display_, screenPicture_);
  if (windowPicture_) XRenderFreePicture(display_, windowPicture_);
  if (across_) XFreePixmap(display_, across_);
  XFreePixmap(display_, screen_);
  XFreeGC(display_, gc_);
}

uint32_t X11Picture::PixelOf(Rgb c) const {
  uint32_t p = Channel(c.r, visual_->red_mask) | Channel(c.g, visual_->green_mask) |
               Channel(c.b, visual_->blue_mask);
  // A window of 32 planes has an alpha channel too: opaque.
  if (depth_ == 32) {
    p |= ~static_cast<uint32_t>(visual_->red_mask | visual_->green_mask | visual_->blue_mask);
  }
  return p;
}

int X11Picture::BytesPerPixel() const {
  const int bits = image_->bits_per_pixel;
  return bits == 8 || bits == 16 || bits == 24 || bits == 32 ? bits / 8 : 0;
}

WindowPicture::Target X11Picture::Begin() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(sdlWindow_, &w, &h);
  trap_.Resume();
  // Within one present two areas may overlap, but both draw the same
  // pixels there: what the server reads does not change.
  sharing_ = shared_ && shared_->Ready();
  return {w, h, false, true};
}

bool X11Picture::Refit(const PictureRect& fit) {
  scaler_.Fit(fit);
  const int scale = fit.w / kWidth;
  if (screenPicture_ && scale <= kMaxRenderScale && fit.w == kWidth * scale &&
      fit.h == kHeight * scale) {
    const auto step = static_cast<XFixed>(std::lround(65536.0 / scale));  // 1 / k, rounded
    XTransform transform = {{{step, 0, 0}, {0, step, 0}, {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(display_, screenPicture_, &transform);
    wholeScale_ = scale;
    return true;
  }
  wholeScale_ = 0;
  if (fit.w == acrossWidth_) return true;
  if (across_) XFreePixmap(display_, across_);
  across_ = 0;
  acrossWidth_ = 0;
  // A picture 32767 pixels wide needs 63 MB for all rows at once; a server
  // short of memory refuses it (BadAlloc), and is asked for fewer. An error
  // of an earlier present still on its way is taken first, so that it is
  // not taken for the pixmap's.
  trap_.Check();
  for (const int rows : {kHeight, kHeight / 8, 1}) {
    const Pixmap across = XCreatePixmap(display_, window_, fit.w, rows, depth_);
    if (trap_.Check() == 0) {
      across_ = across;
      acrossWidth_ = fit.w;
      acrossRows_ = rows;
      toldNoMemory_ = false;
      return true;
    }
  }
  if (!toldNoMemory_) {
    std::fprintf(stderr, "bke: the X server has no memory for a picture %d pixels wide\n", fit.w);
  }
  toldNoMemory_ = true;
  return false;
}

void X11Picture::FillBlack(const PictureRect& r) {
  XSetForeground(display_, gc_, PixelOf({0, 0, 0}));
  XFillRectangle(display_, window_, gc_, r.x, r.y, r.w, r.h);
}

void X11Picture::Fill(const std::vector<PictureRect>& rects, uint32_t pixel) {
  std::vector<XRectangle> xRects;
  for (const PictureRect& r : rects) {
    xRects.push_back({static_cast<short>(r.x), static_cast<short>(r.y),
                      static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)});
  }
  XSetForeground(display_, gc_, pixel);
  XFillRectangles(display_, window_, gc_, xRects.data(), static_cast<int>(xRects.size()));
}

bool X11Picture::End(bool) {
  // Sent now, not when the connection is next read. A window destroyed by
  // another client fails (BadDrawable): the error comes to a later
  // present, which tells the host so that the present after draws whole;
  // the host hears of the window's end from its events.
  trap_.Pause();
  XFlush(display_);
  return trap_.Arrived() == 0;
}

void X11Picture::Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours) {
  if (area.Empty()) return;
  const int rows = area.y1 - area.y0;
  if (sharing_) {
    XImage* shared = shared_->Image();
    unscaled_.Draw(m, area, colours, {shared->data, shared->bytes_per_line, BytesPerPixel()});
    shared_->Put(screen_, gc_, area.x0, area.y0, area.x1 - area.x0, rows);
  } else {
    unscaled_.Draw(m, area, colours, {pixels_.data(), image_->bytes_per_line, BytesPerPixel()});
    XPutImage(display_, screen_, gc_, image_, area.x0, area.y0, area.x0, area.y0, area.x1 - area.x0,
              rows);
  }
  const PictureRect& fit = scaler_.Picture();
  if (const int k = wholeScale_) {
    XRenderComposite(display_, PictOpSrc, screenPicture_, 0, windowPicture_, k * area.x0,
                     k * area.y0, 0, 0, fit.x + k * area.x0, fit.y + k * area.y0,
                     k * (area.x1 - area.x0), k * rows);
    return;
  }
  const int left = scaler_.ColumnStart(area.x0);
  const int width = scaler_.ColumnStart(area.x1) - left;
  if (width <= 0) return;
  for (int top = area.y0; top < area.y1; top += acrossRows_) {
    const int bottom = std::min(area.y1, top + acrossRows_);
    // Across: each screen column onto the columns of `across_` that show
    // it, screen row `top` in its first row.
    ForEachRun(
        area.x0, area.x1, [&](int x) { return scaler_.ColumnStart(x); },
        [&](int from, int to, int count) {
          XCopyArea(display_, screen_, across_, gc_, from, top, count, bottom - top, to, 0);
        });
    // Down: each row of `across_` onto the window rows that show it.
    ForEachRun(
        top, bottom, [&](int y) { return scaler_.RowStart(y); },
        [&](int from, int to, int count) {
          XCopyArea(display_, across_, window_, gc_, left, from - top, width, count, fit.x + left,
                    fit.y + to);
        });
  }
}

}  // namespace

std::unique_ptr<WindowPicture> OpenX11Picture(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return nullptr;
  Display* display = x11->display;
  const Window xWindow = x11->window;
  XWindowAttributes a{};
  // SDL gives a window of direct colour (Xvfb's default at 24 planes) a
  // colour map that passes every channel through as it is.
  if (!XGetWindowAttributes(display, xWindow, &a) || !a.visual ||
      (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor)) {
    return nullptr;
  }
  auto picture = std::make_unique<X11Picture>(window, display, xWindow, a);
  if (!picture->Usable()) return nullptr;
  return picture;
}

int X11DepthOf(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  XWindowAttributes a{};
  if (!x11 || !XGetWindowAttributes(x11->display, x11->window, &a)) return 0;
  return a.depth;
}

}  // namespace bke
