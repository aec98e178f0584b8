// A seam for tests only: a scripted source of numbers that stands in for the
// game's random generator, so a test can choose the game's random draws.
// The program never sets one.
#pragma once

#include <functional>

namespace bke {

// While `source` is set, NextRandom returns its numbers and the seed stays
// as it is; an empty function brings the generator back.
void SetRandomSource(std::function<float()> source);

}  // namespace bke
