#include "host/sdl/window_picture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/sdl/renderer_picture.h"
#include "host/sdl/surface_picture.h"
#include "host/sdl/x11/x11_picture.h"

namespace bke {

bool WindowPicture::Show(const Machine& m, bool whole, const PictureRect& fit) {
  if (fit.w <= 0 || fit.h <= 0) return false;
  const Target target = Begin();
  if (!target.usable) return false;
  if (!fitted_ || target.fresh || target.w != target_.w || target.h != target_.h ||
      !(fit == fit_)) {
    target_ = target;
    fit_ = fit;
    whole = true;
    fitted_ = Refit(fit);
    if (!fitted_) {
      End(true);
      return false;
    }
  }
  // While the text screen is on the picture is black: the text goes to
  // standard output when the program ends.
  PixelColours colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = PixelOf(m.textMode ? Rgb{0, 0, 0} : PaletteRgb(m.screen.palette[i]));
  }
  if (whole) {
    for (const PictureRect& bar : Bars(target.w, target.h, fit)) FillBlack(bar);
    if (!caption_.dots.empty()) Fill(caption_.dots, PixelOf(caption_.colour));
    shown_.SendAll(m.screen);
    Draw(m, {0, 0, GraphicsScreen::kWidth, GraphicsScreen::kHeight}, colours);
  } else {
    // Of what the game drew, only the pixels that differ from the window's.
    for (const ScreenRect& area : m.screen.dirty) {
      const ScreenRect changed = shown_.Send(m.screen, area);
      if (!changed.Empty()) Draw(m, changed, colours);
    }
  }
  return End(whole);
}

std::unique_ptr<WindowPicture> OpenWindowPicture(SDL_Window* window) {
  const bool surfaceNamed = std::getenv("SDL_FRAMEBUFFER_ACCELERATION") != nullptr;
  if (!surfaceNamed) {
    if (std::unique_ptr<WindowPicture> x11 = OpenX11Picture(window)) return x11;
    // Not under X11, where OpenGL without a GPU costs more than 100 MB.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) {
      if (std::unique_ptr<WindowPicture> drawn = OpenRendererPicture(window)) return drawn;
    }
  }
  std::unique_ptr<WindowPicture> surface = OpenSurfacePicture(window);
  if (surface) return surface;
  // SDL's reason alone ("Unknown window pixel format") does not tell a
  // player what to change.
  if (const int depth = X11DepthOf(window)) {
    const std::string said = SDL_GetError();
    const bool x11Draws = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 30;
    SDL_SetError("bke does not draw on an X display of depth %d%s (SDL said: %s)", depth,
                 x11Draws && surfaceNamed
                     ? " through SDL's window surface, which SDL_FRAMEBUFFER_ACCELERATION chose"
                     : ", only at depth 8 (in true colour), 15, 16, 24 and 30",
                 said.c_str());
  }
  return nullptr;
}

}  // namespace bke
