// The arrow pointer under Wayland, drawn in the output's own pixels.
//
// SDL 2.26 gives a pointer image of the program's own (SDL_CreateColorCursor)
// buffer scale 1, so on an output of scale 2 the compositor scales it up and
// blends its edges into colours the game does not have. This pointer's image
// is drawn at the window's buffer scale instead, on a surface of its own. It
// is set through a wl_pointer of its own on SDL's connection, with its events
// on a queue of its own. SDL's pointer stays hidden (SDL_ShowCursor off): on
// each entry into the window SDL clears the image first and this pointer
// sets its own after it.
#pragma once

#include <SDL.h>

#include <memory>

namespace bke {

class WaylandPointer {
 public:
  virtual ~WaylandPointer() = default;
  // The arrow at `arrowScale` times its size in the output's pixels, on a
  // surface of buffer scale `bufferScale` (the window's pixels per point).
  virtual void Fit(int arrowScale, int bufferScale) = 0;
  virtual void Show(bool shown) = 0;
  // Handles what the compositor sent this pointer. Called once SDL has
  // handled its own events, so that an image set on entry comes after SDL's.
  virtual void Dispatch() = 0;
  // SDL's pointer has entered the window and cleared the image: set again.
  virtual void SdlEntered() = 0;
};

// Null when the window is not a Wayland one, or the compositor offers no
// pointer or no buffer scale; SDL's own pointer image is then used.
std::unique_ptr<WaylandPointer> OpenWaylandPointer(SDL_Window* window);

}  // namespace bke
