// The picture in the canvas's pixel format (RGBA bytes, red first), a
// changed part at a time, so that a present converts only what was drawn.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dirty_region.h"
#include "platform/machine.h"

namespace bke {

// The pixel of each palette entry at this moment; all black while the
// text screen is on, as the whole picture's conversion gives it.
using PictureColours = std::array<uint32_t, 16>;
PictureColours ColoursOf(const Machine& m);

// Converts the screen pixels of `area` into `picture`, 640 pixels a row.
void ConvertPart(const Machine& m, const PictureColours& colours, const ScreenRect& area,
                 uint32_t* picture);

}  // namespace bke
