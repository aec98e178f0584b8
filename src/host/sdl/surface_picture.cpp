#include "host/sdl/surface_picture.h"

#include <cstring>
#include <vector>

#include "host/common/picture_pixels.h"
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
  bool Show(const Machine& m, bool whole, const PictureRect& fit) override;

 private:
  SDL_Window* window_;
  // The window's surface when last drawn into, and its size.
  SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  PictureScaler scaler_;
};

bool SurfacePicture::Show(const Machine& m, bool whole, const PictureRect& fit) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || !Drawable(s)) return false;
  // A new surface (the window's size changed) holds nothing yet.
  const PictureRect& was = scaler_.Picture();
  if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_ || fit.x != was.x || fit.y != was.y ||
      fit.w != was.w || fit.h != was.h) {
    scaler_.Fit(fit);
    surface_ = s;
    surfaceW_ = s->w;
    surfaceH_ = s->h;
    whole = true;
  }
  // While the text screen is on the picture is black: the text goes to
  // standard output when the program ends.
  PixelColours colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb c = PaletteRgb(m.screen.palette[i]);
    colours[i] = m.textMode ? SDL_MapRGB(s->format, 0, 0, 0) : SDL_MapRGB(s->format, c.r, c.g, c.b);
  }
  std::vector<SDL_Rect> sent;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  const PixelTarget target{s->pixels, s->pitch, s->format->BytesPerPixel};
  if (whole) {
    scaler_.Draw(m, {0, 0, GraphicsScreen::kWidth, GraphicsScreen::kHeight}, colours, target);
  } else {
    for (const ScreenRect& area : m.screen.dirty) {
      const PictureRect r = scaler_.Draw(m, area, colours, target);
      if (r.w > 0 && r.h > 0) sent.push_back(ToSdl(r));
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (whole) {
    for (const PictureRect& bar : Bars(s->w, s->h, fit)) {
      const SDL_Rect r = ToSdl(bar);
      SDL_FillRect(s, &r, SDL_MapRGB(s->format, 0, 0, 0));
    }
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  return sent.empty() ||
         SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size())) == 0;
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
