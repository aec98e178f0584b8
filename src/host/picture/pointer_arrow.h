// The mouse pointer of the DOS mouse driver: a white arrow with a black edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bke {

inline constexpr int kArrowWidth = 11;
inline constexpr int kArrowHeight = 19;

// The arrow at `scale` times its size, as 32-bit ARGB pixels row by row
// (transparent around it); its hot spot is the top-left pixel.
std::vector<uint32_t> ArrowPixels(int scale);

}  // namespace bke
