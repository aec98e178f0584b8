// The emulated screen in the SDL window, drawn the way that suits the video
// driver. Either way only what changed is sent, so a move costs about the
// same in a small window and at 4K; the whole picture only when the
// window's size, the fit, the palette or the screen mode changes.
#pragma once

#include <SDL.h>

#include <memory>

#include "host/common/picture_fit.h"
#include "platform/machine.h"

namespace bke {

class WindowPicture {
 public:
  virtual ~WindowPicture() = default;
  // Shows what screen memory marks as changed, the picture at `fit` in the
  // window and black bars around it; everything when `whole` or when the
  // window or `fit` changed. False when the window could not be drawn into.
  virtual bool Show(const Machine& m, bool whole, const PictureRect& fit) = 0;
};

// Under X11 the X server scales the picture (X11Picture); elsewhere, or when
// the player names a framebuffer through SDL_FRAMEBUFFER_ACCELERATION, the
// host scales it into SDL's window surface (SurfacePicture). Null, with
// SDL_GetError saying why, when the window cannot be drawn into at all.
std::unique_ptr<WindowPicture> OpenWindowPicture(SDL_Window* window);

}  // namespace bke
