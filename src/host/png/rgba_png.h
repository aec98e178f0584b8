// Reads the 8-bit RGBA PNG files that tools/make-icons draws, so that the
// window's icon comes from the same pictures as the launcher's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bke {

struct RgbaPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB
};

// The picture of a PNG of 8-bit RGBA pixels, not interlaced; nothing for
// any other PNG or for damaged bytes.
std::optional<RgbaPicture> DecodeRgbaPng(std::string_view bytes);

}  // namespace bke
