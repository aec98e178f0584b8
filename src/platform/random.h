// The game's random numbers: a 24-bit linear congruential generator.
#pragma once

namespace bke {

// Sets bits 8 to 23 of the seed from the upper two 16-bit words of the
// double's IEEE 754 representation, XORed; bits 0 to 7 keep their value.
void SeedRandom(double value);

// Advances the seed and returns seed / 2^24, in [0, 1).
float NextRandom();

}  // namespace bke
