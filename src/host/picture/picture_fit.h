// Where the 640 by 480 picture lies in a window of any size, and which
// screen pixel a window point falls on. Free of SDL so that it is tested
// on its own.
#pragma once

#include <string>
#include <vector>

namespace bke {

// How the picture fills a window or screen larger than it: by the largest
// whole factor that fits, every screen pixel the same square of window
// pixels (sharp), or as large as the window allows (fill).
enum class Scaling { kSharp, kFill };

// A rectangle in window (or renderer output) pixels.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// The largest 4:3 rectangle that fits the window, centred; the rest of the
// window is left to black bars.
PictureRect FitPicture(int windowWidth, int windowHeight);

// The picture at the largest whole scale that fits the window, centred, so
// that every screen pixel is the same square of window pixels; in a window
// smaller than 640 by 480 there is no such scale and the picture fills it.
PictureRect FitPictureSharp(int windowWidth, int windowHeight);

// FitPictureSharp or FitPicture, as `scaling` says.
PictureRect FitPicture(int windowWidth, int windowHeight, Scaling scaling);

// The black bars around `picture` in a window of that size: above, below,
// left and right of it, those that are not empty.
std::vector<PictureRect> Bars(int windowWidth, int windowHeight, const PictureRect& picture);

struct ScreenPoint {
  int x = 0, y = 0;
};

// The screen pixel under the centre of window pixel (wx, wy), clamped to
// 0..639 and 0..479, so a point on a bar gives the nearest edge pixel.
ScreenPoint WindowToScreen(int wx, int wy, const PictureRect& picture);

// A window whose points (its size, `window`, in the window system's units)
// are not its pixels (`pixels`, as on a HiDPI Wayland output): the screen
// pixel under the centre of window point (wx, wy), with `picture` in
// pixels. With both sizes equal it is the mapping above.
struct WindowSize {
  int w = 0, h = 0;
};
ScreenPoint WindowToScreen(int wx, int wy, const PictureRect& picture, WindowSize window,
                           WindowSize pixels);

// The default window scale: the largest whole multiple of 640 by 480 that
// fits within 90% of the usable desktop, at least 1.
int DefaultScale(int usableWidth, int usableHeight);

// The window scale to open with: `requested` (0 for the default) lowered,
// with one line in `warnings`, to the largest that fits the usable desktop,
// since a larger window cannot be opened or takes memory for nothing.
int WindowScale(int requested, int usableWidth, int usableHeight,
                std::vector<std::string>& warnings);

// The whole scale nearest to the picture's present one, at least 1: the
// pointer is drawn at this size so that it matches the picture's pixels.
int CursorScale(const PictureRect& picture);

// The same for a pointer image counted in window points while the picture
// is in pixels: the picture's scale in points, so that the pointer has the
// size of the picture's pixels on the screen.
int CursorScale(const PictureRect& picture, WindowSize window, WindowSize pixels);

}  // namespace bke
