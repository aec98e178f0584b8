#include "screens/coin_toss.h"

#include <cmath>
#include <vector>

#include "platform/speaker.h"
#include "screens/game_screen.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

constexpr Box kNameBox{224, 119, 576, 300};  // cleared at every step
constexpr Box kBoardInside{224, 51, 576, 406};
constexpr int16_t kStepX[] = {294, 274, 254, 234};

class CoinTossTest : public SoundOneSteps {
 protected:
  // Each step that ran to its time-out ended on the 13th clock tick after
  // the tick it began in: the first reading more than 0.7 s past the start.
  // A step begins when the sound of the step before has been handed over.
  void ExpectTimedOut(size_t step) {
    const double start = step == 0 ? 0 : stepEnds[step - 1] + 49 * kNotePeriod;
    EXPECT_NEAR(ClockTicks(stepEnds[step]), std::floor(ClockTicks(start) + 1e-9) + 13, 1e-6)
        << "step " << step + 1;
  }

  // Steps 1 and 2 run to their time-out, step 3 ends at the release at 2.0.
  void ExpectSkipAtTwoInStepThree() {
    CoinToss(2, 1);
    ASSERT_EQ(stepEnds.size(), 3u);
    ExpectTimedOut(0);
    ExpectTimedOut(1);
    EXPECT_EQ(stepEnds[2], 2.0);
    EXPECT_TRUE(SameRegion(Scratch(7).Text(" COMPUTER", 234, 120, 4, 14), kNameBox, atSound[2]));
  }
};

struct NameCase {
  int16_t player, gameType;
  const char* name;  // the label with its blanks in front
  friend std::ostream& operator<<(std::ostream& o, const NameCase& c) {
    return o << '"' << c.name << '"';
  }
};

class CoinTossName : public CoinTossTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CoinTossName, GrowsInFourTimedStepsAndThenBegins) {
  const NameCase& c = GetParam();
  DrawGameScreen(c.gameType);
  CoinToss(c.player, c.gameType);
  ASSERT_EQ(atSound.size(), 4u);
  for (int s = 1; s <= 4; ++s) {
    EXPECT_TRUE(
        SameRegion(Scratch(7).Text(c.name, kStepX[s - 1], 120, s, 14), kNameBox, atSound[s - 1]))
        << "step " << s;
    ExpectTimedOut(s - 1);
  }
  EXPECT_TRUE(SameRegion(Scratch(7)
                             .Text("Het lot bepaalt dat", 238, 55, 2, 0)
                             .Text(c.name, 234, 120, 4, 14)
                             .Text("!! Begint !!", 300, 250, 2, 0),
                         kBoardInside));
  EXPECT_TRUE(SameRegion(Scratch(1).Text("Kop of Munt", 226, 5, 2, 12), {0, 0, 639, 35}));
  EXPECT_EQ(machine.drawColour, 0);
  if (c.player == 2 && c.gameType == 1) ExpectGolden("coin_toss");
}

INSTANTIATE_TEST_SUITE_P(Labels, CoinTossName,
                         ::testing::Values(NameCase{1, 0, "SPELER - 1"},
                                           NameCase{2, 0, "SPELER - 2"}, NameCase{1, 1, "  SPELER"},
                                           NameCase{2, 1, " COMPUTER"}));

TEST_F(CoinTossTest, AKeyDuringStepTwoEndsItAtOnceWithTheLastStep) {
  host.Key(1.0, "x");
  CoinToss(1, 0);
  ASSERT_EQ(stepEnds.size(), 2u);  // one sound for the skip
  ExpectTimedOut(0);
  EXPECT_EQ(stepEnds[1], 1.0);
  EXPECT_TRUE(SameRegion(Scratch(7).Text("SPELER - 1", 234, 120, 4, 14), kNameBox, atSound[1]));
  EXPECT_TRUE(ShowsText("!! Begint !!", 300, 250, 2, 0, 7));
  EXPECT_TRUE(machine.keys.empty());  // used up
}

TEST_F(CoinTossTest, TheLeftButtonHeldFromStepOneSkipsWhenReleasedInStepThree) {
  host.Buttons(0.2, 1);
  host.Buttons(2.0, 0);
  ExpectSkipAtTwoInStepThree();
}

TEST_F(CoinTossTest, ThePressSeenInStepOneStillCountsAfterTheRightButtonJoinedIt) {
  // Steps 2 and 3 never see the left button down alone: only the press of
  // step 1, kept for the whole toss, makes the release a skip.
  host.Buttons(0.2, 1);
  host.Buttons(0.4, 3);
  host.Buttons(2.0, 0);
  ExpectSkipAtTwoInStepThree();
}

TEST_F(CoinTossTest, TheRightButtonAloneNeverSkips) {
  host.Buttons(0.2, 2);
  host.Buttons(0.4, 0);
  host.Buttons(1.0, 2);
  host.Buttons(1.2, 0);
  CoinToss(1, 1);
  ASSERT_EQ(stepEnds.size(), 4u);
  for (size_t step = 0; step < 4; ++step) ExpectTimedOut(step);
}

}  // namespace
}  // namespace bke
