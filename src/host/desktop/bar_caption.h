// A host key's feedback in full screen, where the window's title is hidden:
// in the black bars beside the picture, in the game's own 8 by 16 font,
// never on the game's screen. Free of SDL so that it is tested on its own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/picture/picture_fit.h"
#include "platform/screen.h"

namespace bke {

// The font as the game loaded it: per character code 16 row bytes, bit 7
// the leftmost pixel, or nothing.
using GlyphTable = std::array<std::string, 256>;

// The window pixels to light over the black bars, in `colour`.
struct BarCaption {
  std::vector<PictureRect> dots;  // runs of lit glyph pixels, one glyph row high
  Rgb colour{170, 170, 170};      // the PC's light grey, as text on its screen
};

// `text` in the largest bar of a window of `window` pixels beside `picture`
// where it fits: in whole lines broken between words, at the largest whole
// scale up to the picture's (rounded) that fits with a margin, centred in
// the bar. Empty where no bar holds it at scale 1 (or there are no bars).
BarCaption LayOutBarCaption(const std::string& text, WindowSize window, const PictureRect& picture,
                            const GlyphTable& font);

}  // namespace bke
