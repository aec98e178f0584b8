// The emulated screen in the SDL window, drawn the way that suits the video
// driver. Either way only what changed is sent, so a move costs about the
// same in a small window and at 4K; the whole picture only when the
// window's size, the fit, the palette or the screen mode changes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/desktop/bar_caption.h"
#include "host/picture/picture_fit.h"
#include "host/picture/picture_pixels.h"
#include "host/picture/shown_screen.h"
#include "platform/machine.h"
#include "platform/screen.h"

namespace bke {

class WindowPicture {
 public:
  virtual ~WindowPicture() = default;
  // Shows what screen memory marks as changed, the picture at `fit` in the
  // window and black bars around it; everything when `whole` or when the
  // window or `fit` changed. False when the window could not be drawn into.
  bool Show(const Machine& m, bool whole, const PictureRect& fit);
  // The size in pixels of what Show draws into, in which `fit` is given:
  // the window's size in pixels, unless the picture draws at another.
  virtual WindowSize PixelSize(SDL_Window* window) const {
    WindowSize size;
    SDL_GetWindowSizeInPixels(window, &size.w, &size.h);
    return size;
  }
  // Drawn over the bars by every whole Show from now on.
  void SetCaption(BarCaption caption) { caption_ = std::move(caption); }

 protected:
  // The steps of a present, in the order Show takes them, for each way of
  // drawing.
  struct Target {
    int w = 0, h = 0;     // the window's pixels
    bool fresh = false;   // holding nothing drawn yet (a new surface)
    bool usable = false;  // false: nothing can be drawn now
  };
  virtual Target Begin() = 0;
  // Made ready for the picture at `fit`; false when it cannot be.
  virtual bool Refit(const PictureRect& fit) = 0;
  // The window's pixel value of a colour.
  virtual uint32_t PixelOf(Rgb c) const = 0;
  virtual void FillBlack(const PictureRect& r) = 0;
  // Fills `rects` with a pixel value.
  virtual void Fill(const std::vector<PictureRect>& rects, uint32_t pixel) = 0;
  // Draws the screen pixels of `area` at the fit of the last Refit.
  virtual void Draw(const Machine& m, const ScreenRect& area, const PixelColours& colours) = 0;
  // Sends what was drawn; false when the window did not take it.
  virtual bool End(bool whole) = 0;

  BarCaption caption_;

 private:
  Target target_;
  PictureRect fit_;
  bool fitted_ = false;
  // What the window holds: a present that fails is followed by a whole one.
  ShownScreen shown_;
};

// Under X11 the X server scales the picture (X11Picture); elsewhere the host
// scales it into a texture of the window's pixels (RendererPicture), and when
// neither opens, or when the player names a framebuffer through
// SDL_FRAMEBUFFER_ACCELERATION, into SDL's window surface (SurfacePicture). Null, with
// SDL_GetError saying why, when the window cannot be drawn into at all.
std::unique_ptr<WindowPicture> OpenWindowPicture(SDL_Window* window);

}  // namespace bke
