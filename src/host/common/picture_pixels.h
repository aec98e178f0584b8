// The emulated screen as a host shows it: 32-bit colour pixels.
#pragma once

#include "platform/machine.h"

namespace bke {

// Where the channels lie in a 32-bit pixel word of the target.
enum class PixelOrder {
  kArgb,  // 0xAARRGGBB: SDL's ARGB8888
  kAbgr,  // 0xAABBGGRR: RGBA bytes in the memory of a little-endian machine
};

// Converts screen memory into 640 by 480 opaque pixels, `pitch` bytes from
// row to row, in the colours of this moment's palette: a palette change
// recolours the whole picture, as on VGA. While the text screen is on the
// picture is black: a host shows the text screen in its own way.
void ConvertPicture(const Machine& m, PixelOrder order, void* target, int pitch);

}  // namespace bke
