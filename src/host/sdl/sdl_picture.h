// The emulated screen in the SDL window. The host scales the picture itself
// into the window's own surface and sends the window system only the part
// that changed, so a move costs the same in a small window and at 4K; the
// whole window only when its size, the palette or the screen mode changes.
#pragma once

#include <SDL.h>

#include "host/common/picture_fit.h"
#include "host/common/picture_pixels.h"
#include "platform/machine.h"

namespace bke {

class SdlPicture {
 public:
  // Chooses how SDL backs the window's surface; call before the first Show.
  static void ChooseFramebuffer();

  explicit SdlPicture(SDL_Window* window) : window_(window) {}
  // Whether the window has a surface this can draw into (32 bits a pixel).
  bool Usable();
  // Shows what screen memory marks as changed, the picture at `fit` in the
  // window; everything when `whole` or when the window or `fit` changed.
  // False when the window could not be drawn into or updated.
  bool Show(const Machine& m, bool whole, const PictureRect& fit);

 private:
  SDL_Window* window_;
  // The window's surface when last drawn into, and its size.
  SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  PictureScaler scaler_;
};

}  // namespace bke
