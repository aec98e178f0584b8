#pragma once

#include <cmath>

namespace bke {

// The one rounding rule of the game: to the nearest integer, an exact half to
// the even neighbour (10.5 gives 10, 11.5 gives 12). Serves every coordinate,
// tone frequency and random cell.
inline long RoundHalfEven(double v) {
  // The default floating-point environment rounds to nearest, ties to even.
  return std::lrint(v);
}

}  // namespace bke
