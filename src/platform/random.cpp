/*
 * Steps a 24-bit seed held in machine.seed to produce random numbers, unless a test source is set.
 */
#include "platform/random.h"

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/machine.h"
#include "platform/random_test_seam.h"

namespace bke {

namespace {

// Set by tests only, through random_test_seam.h.
std::function<float()> testSource;

}  // namespace

void SeedRandom(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t w3 = static_cast<uint32_t>(bits >> 48);
  const uint32_t w2 = static_cast<uint32_t>(bits >> 32) & 0xFFFF;
  // SeedRandom(1.0) has the words 0x3FF0 and 0, giving 0x3FF000 plus the old low byte.
  machine.seed = (machine.seed & 0xFF) | ((w2 ^ w3) << 8);
}

float NextRandom() {
  if (testSource) return testSource();
  // The product can need 48 bits, hence the 64-bit arithmetic before the mask.
  machine.seed = static_cast<uint32_t>((uint64_t{machine.seed} * 16598013 + 12820163) & 0xFFFFFF);
  return static_cast<float>(machine.seed) / 16777216.0f;
}

void SetRandomSource(std::function<float()> source) { testSource = std::move(source); }

}  // namespace bke
