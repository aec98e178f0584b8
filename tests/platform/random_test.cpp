/*
 * Pins the random number generator to known values. Its state is the 24-bit machine.seed:
 * NextRandom advances it and returns it divided by 2 to the 24th, and SeedRandom replaces part of
 * it. The expected numbers depend on the starting seed and on the order of the calls.
 * SetRandomSource can put another source in front of the generator.
 */
#include "platform/random.h"
#include "platform/random_test_seam.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include "support/fixtures.h"

namespace bke {
namespace {

using RandomTest = ScriptedMachine;

TEST_F(RandomTest, UnseededSequenceStartsWithTheKnownThree) {
  EXPECT_EQ(machine.seed, 327680u);
  EXPECT_EQ(NextRandom(), 11837123 / 16777216.0f);
  EXPECT_DOUBLE_EQ(NextRandom(), 0.5334240198135376);
  EXPECT_DOUBLE_EQ(NextRandom(), 0.5795186161994934);
}

TEST_F(RandomTest, FirstUnseededNumberIsExactlyTheDouble) {
  EXPECT_DOUBLE_EQ(NextRandom(), 0.7055475115776062);
}

TEST_F(RandomTest, SeedingWithNoonGivesTheKnownSeedAndNumber) {
  SeedRandom(43200.0);
  // The low byte is 00 because the starting seed 327680 is 50000 hexadecimal and seeding keeps
  // that byte.
  EXPECT_EQ(machine.seed, 5825792u);  // 58E500 hexadecimal
  EXPECT_DOUBLE_EQ(NextRandom(), 0.5505334734916687);
  EXPECT_EQ(machine.seed, 9236419u);
}

struct SeedCase {
  double value;
  uint32_t seed;  // from a seed of 0x123456
  friend std::ostream& operator<<(std::ostream& os, const SeedCase& c) {
    return os << std::setprecision(12) << c.value;
  }
};

class SeedRandomTest : public RandomTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(SeedRandomTest, SetsBits8To23AndKeepsBits0To7) {
  // The low byte 56 is easy to spot in the results: seeding with 0.0 clears the upper two bytes
  // and leaves 000056.
  machine.seed = 0x123456;
  SeedRandom(GetParam().value);
  EXPECT_EQ(machine.seed, GetParam().seed);
  SeedRandom(GetParam().value);  // the same value again: the same seed
  EXPECT_EQ(machine.seed, GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeedRandomTest,
                         ::testing::Values(SeedCase{0.0, 0x000056}, SeedCase{-1.0, 0xBFF056},
                                           SeedCase{43200.0, 0x58E556},
                                           SeedCase{86399.9453125, 0x570A56},
                                           SeedCase{1e10, 0xE25D56}));

TEST_F(RandomTest, NumbersLieInTheUnitIntervalAndAreSeedOver2To24) {
  for (int i = 0; i < 100000; ++i) {
    const float r = NextRandom();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    // Exact equality is fair here, since a float holds each integer below 2 to the 24th without
    // rounding and the division only changes the exponent.
    ASSERT_EQ(r, static_cast<float>(machine.seed) / 16777216.0f);
  }
}

TEST_F(RandomTest, StateAfterAMillionNumbersIsPinned) {
  // One wrong step anywhere and every later number is wrong as well.
  for (int i = 0; i < 1000000; ++i) NextRandom();
  EXPECT_EQ(machine.seed, 12440640u);
}

TEST_F(RandomTest, AnotherSourceStandsInWhileSetAndTheGeneratorReturnsAfter) {
  SetRandomSource([] { return 0.25f; });
  EXPECT_EQ(NextRandom(), 0.25f);
  EXPECT_EQ(machine.seed, 327680u);  // the generator did not move
  // An empty function takes the other source away. The seed has not moved, so the generator's
  // first number comes next.
  SetRandomSource({});
  EXPECT_DOUBLE_EQ(NextRandom(), 0.7055475115776062);
}

}  // namespace
}  // namespace bke
