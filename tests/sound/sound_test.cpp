/*
 * Checks the sound effects by the tones the scripted host receives: their frequency, order and
 * timing. PlaySound gives out 50 tones for each of the effects 1, 5 and 6, and the tests read them
 * back through host.Tones().
 */
#include "sound/sound.h"

#include <vector>

#include "platform/speaker.h"
#include "support/fixtures.h"

namespace bke {
namespace {

class SoundTest : public ScriptedTest {
 protected:
  std::vector<int> Frequencies() const {
    std::vector<int> hz;
    for (const auto& t : host.Tones()) hz.push_back(t.hz);
    return hz;
  }
};

TEST_F(SoundTest, EffectOneRisesFrom510To1000InStepsOf10) {
  PlaySound(1);
  std::vector<int> expected;
  // From 510 to 1000 in tens, both ends included, makes 50 tones, the same length as effects 5 and
  // 6.
  for (int hz = 510; hz <= 1000; hz += 10) expected.push_back(hz);
  EXPECT_EQ(Frequencies(), expected);
}

// Tone 25 of effect 5 is 1000 to the power 1.1, 1995.26, played at 1995; the last tone of effect 6
// is 500 to the power 1.5, 11180.3, played at 11180.
struct EffectCase {
  int16_t effect;
  std::vector<int> hz;  // tones 1 to 50
  friend std::ostream& operator<<(std::ostream& o, const EffectCase& c) { return o << c.effect; }
};

class EffectTones : public SoundTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTones, PlaysItsFiftyFrequencies) {
  PlaySound(GetParam().effect);
  EXPECT_EQ(Frequencies(), GetParam().hz);
}

// Effect 5 is (5000 / sqrt(i)) to the power 1.1 (tone 4: 5466.8... at 5467),
// effect 6 is 500 to the power 1 + i / 100; both rounded half to even.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectTones,
    ::testing::Values(EffectCase{5, {11718, 8004, 6404, 5467, 4835, 4374, 4018, 3734, 3500, 3303,
                                     3134,  2988, 2859, 2745, 2643, 2550, 2467, 2390, 2320, 2256,
                                     2196,  2141, 2089, 2041, 1995, 1953, 1913, 1875, 1839, 1805,
                                     1773,  1742, 1713, 1685, 1658, 1633, 1608, 1585, 1562, 1541,
                                     1520,  1500, 1481, 1462, 1444, 1427, 1410, 1394, 1378, 1363}},
                      EffectCase{6,
                                 {532,  566,  602,  641,  682,  726,  772,  822,  875,   931,
                                  991,  1054, 1122, 1194, 1270, 1351, 1438, 1530, 1628,  1733,
                                  1844, 1962, 2088, 2222, 2364, 2516, 2677, 2849, 3032,  3226,
                                  3433, 3653, 3887, 4136, 4402, 4684, 4984, 5304, 5644,  6006,
                                  6391, 6800, 7236, 7700, 8194, 8720, 9279, 9874, 10507, 11180}}));

TEST_F(SoundTest, TonesPlayBackToBackAndTheLastSoundsOnAfterTheReturn) {
  PlaySound(5);
  const auto& tones = host.Tones();
  // Fatal, because tones[0] and back() below need at least one tone.
  ASSERT_EQ(tones.size(), 50u);
  for (size_t i = 0; i < tones.size(); ++i) {
    EXPECT_DOUBLE_EQ(tones[i].seconds, kNotePeriod) << "tone " << i + 1;  // 0.025 ticks: one period
    // Each start is measured from the first tone, not from its neighbour, so small gaps that add
    // up over the 50 tones would show.
    EXPECT_NEAR(tones[i].start, tones[0].start + i * kNotePeriod, 1e-9) << "tone " << i + 1;
  }
  // 50 periods of 2048 / 1193180 s from the first tone's start to the last
  // one's end; the call returns as the last starts.
  EXPECT_NEAR(tones.back().start + tones.back().seconds - tones[0].start, 50 * 2048 / 1193180.0,
              1e-9);
  // The caller goes on 49 periods, about 0.084 s, after the first tone started, with one period
  // still to sound. The step times in the match-end test count on this.
  EXPECT_NEAR(host.Now(), tones.back().start, 1e-9);
}

TEST_F(SoundTest, AnEffectThatDoesNotExistPlaysNothing) {
  PlaySound(0);
  PlaySound(2);
  EXPECT_TRUE(host.Tones().empty());
}

}  // namespace
}  // namespace bke
