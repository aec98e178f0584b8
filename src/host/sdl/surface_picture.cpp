#include "host/sdl/surface_picture.h"

#include <cstring>
#include <vector>

#include "host/picture/picture_pixels.h"
#include "platform/screen.h"

namespace bke {

namespace {

SDL_Rect ToSdl(const PictureRect& r) { return {r.x, r.y, r.w, r.h}; }

// Surfaces of 2, 3 or 4 bytes a pixel, whatever the order of their channels.
bool Drawable(const SDL_Surface* s) {
  return s->format->BytesPerPixel >= 2 && s->format->BytesPerPixel <= 4;
}

class SurfacePicture final : public WindowPicture {
 public:
  explicit SurfacePicture(SDL_Window* window) : window_(window) {}
  // SDL 2.26 makes the surface in window points, not pixels.
  WindowSize PixelSize(SDL_Window* window) const override {
    const SDL_Surface* s = SDL_GetWindowSurface(window);
    return s ? WindowSize{s->w, s->h} : WindowSize{};
  }

 private:
  Target Begin() override;
  bool Refit(const PictureRect& fit) override {
    scaler_.Fit(fit);
    return true;
  }
  uint32_t PixelOf(Rgb c) const override { return SDL_MapRGB(surface_->format, c.r, c.g, c.b); }
  void FillBlack(const PictureRect& r) override;
  void Fill(const std::vector<PictureRect>& rects, uint32_t pixel) override {
    std::vector<SDL_Rect> sdlRects;
    for (const PictureRect& r : rects) sdlRects.push_back(ToSdl(r));
    SDL_FillRects(surface_, sdlRects.data(), static_cast<int>(sdlRects.size()), pixel);
  }
  void Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours) override;
  bool End(bool whole) override;

  SDL_Window* window_;
  // The window's surface when last drawn into: SDL makes a new one when
  // the window's size changes, holding nothing.
  SDL_Surface* surface_ = nullptr;
  PictureScaler scaler_;
  std::vector<SDL_Rect> sent_;  // the rectangles drawn since Begin
  bool missed_ = false;         // a rectangle not drawn since Begin
};

WindowPicture::Target SurfacePicture::Begin() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || !Drawable(s)) return {};
  const bool fresh = s != surface_;
  surface_ = s;
  sent_.clear();
  missed_ = false;
  return {s->w, s->h, fresh, true};
}

void SurfacePicture::FillBlack(const PictureRect& r) {
  const SDL_Rect rect = ToSdl(r);
  SDL_FillRect(surface_, &rect, SDL_MapRGB(surface_->format, 0, 0, 0));
}

void SurfacePicture::Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours) {
  SDL_Surface* s = surface_;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
    missed_ = true;
    return;
  }
  const PictureRect r =
      scaler_.Draw(m, area, colours, {s->pixels, s->pitch, s->format->BytesPerPixel});
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (r.w > 0 && r.h > 0) sent_.push_back(ToSdl(r));
}

bool SurfacePicture::End(bool whole) {
  if (missed_) return false;
  if (whole) return SDL_UpdateWindowSurface(window_) == 0;
  return sent_.empty() ||
         SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size())) == 0;
}

}  // namespace

std::unique_ptr<WindowPicture> OpenSurfacePicture(SDL_Window* window) {
  // Under X11 the window's surface is shared memory from which the X server
  // copies only the rectangles it is told of. Left to itself SDL would put
  // an OpenGL texture of the whole window beneath the surface and send all
  // of it on every update, and OpenGL without a GPU (Mesa's llvmpipe, as
  // under Xvfb) costs more than 100 MB. Drivers without a surface of their
  // own (Wayland, KMSDRM) keep SDL's texture. SDL_FRAMEBUFFER_ACCELERATION
  // in the environment still decides otherwise. SDL reads the hint when it
  // first makes the surface, just below.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) return nullptr;
  if (!Drawable(s)) {
    SDL_SetError("the window's surface has %d bits a pixel", s->format->BitsPerPixel);
    return nullptr;
  }
  return std::make_unique<SurfacePicture>(window);
}

}  // namespace bke
