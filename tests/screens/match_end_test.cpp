/*
 * Plays the closing animation of a match, won or undecided, on the scripted clock and checks each
 * step of it. The fixture's atSound and stepEnds hold the picture and the time of each step, which
 * the test compares with the expected scales, positions and clock ticks. After the last step it
 * checks the finished board area, the status bar and the keys still waiting.
 */
#include "screens/match_end.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/speaker.h"
#include "screens/board.h"
#include "screens/game_screen.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

// Rows 119 to 300 also hold the place of the last line at y 250, so a step's picture fails if that
// line is drawn before the key word has finished growing.
constexpr Box kKeyWordBox{224, 119, 576, 300};

struct MatchEndCase {
  const char* label;  // the winner, or nullptr for the undecided match
  const char* firstLine;
  int16_t firstX;
  const char* keyWord;
  // The number of entries is also the number of steps expected: 4 for the draw, 5 for a win. Each
  // entry lies 20 pixels left of the one before, to make room as the word grows.
  std::vector<int16_t> stepX;  // one a step, at scales 1, 2, ...
  const char* lastLine;
  int16_t lastX;
  const char* golden;  // or nullptr
  friend std::ostream& operator<<(std::ostream& o, const MatchEndCase& c) {
    return o << '"' << c.firstLine << '"';
  }
};

class MatchEnd : public SoundOneSteps, public ::testing::WithParamInterface<MatchEndCase> {};

TEST_P(MatchEnd, GrowsTheKeyWordStepByStepAndTakesItsTime) {
  const MatchEndCase& c = GetParam();
  DrawGameScreen(0);
  DrawBoard(0);
  // Keys typed meanwhile are not read: they stay for the next reader.
  host.Type(0.1, "ns");
  host.Key(1.5, "\x1b");
  // The click and the keys above fall within the animation; the tick times checked below show that
  // none of them cuts a step short.
  host.Click(2.0, 300, 200);
  if (c.label) {
    ShowMatchWinner(c.label);
  } else {
    ShowMatchDraw();
  }

  ASSERT_EQ(atSound.size(), c.stepX.size());
  for (size_t i = 0; i < c.stepX.size(); ++i) {
    const float scale = static_cast<float>(i + 1);
    EXPECT_TRUE(
        SameRegion(Scratch(7).Text(c.keyWord, c.stepX[i], 120, scale, 14), kKeyWordBox, atSound[i]))
        << "scale " << scale;
    // Held until the 13th clock tick after the step's start, the first
    // reading more than 0.7 s later.
    const double start = i == 0 ? 0 : stepEnds[i - 1] + 49 * kNotePeriod;
    // A later step starts 49 tone periods, about 0.084 s, after the time-out before it, because
    // the sound in between hands back control as its 50th tone starts. The 1e-9 keeps a start
    // right on a tick from rounding down to the tick before.
    EXPECT_NEAR(ClockTicks(stepEnds[i]), std::floor(ClockTicks(start) + 1e-9) + 13, 1e-6)
        << "scale " << scale;
  }
  EXPECT_TRUE(
      SameRegion(Scratch(7)
                     .Text(c.firstLine, c.firstX, 55, 2, 0)
                     .Text(c.keyWord, c.stepX.back(), 120, static_cast<float>(c.stepX.size()), 14)
                     .Text(c.lastLine, c.lastX, 250, 2, 0),
                 {224, 51, 576, 406}));
  EXPECT_TRUE(SameRegion(Scratch(1).Text("!! GAME OVER !!", 192, 5, 2, 12), {0, 0, 639, 35}));
  EXPECT_EQ(machine.drawColour, 0);
  EXPECT_EQ(std::vector<std::string>(machine.keys.begin(), machine.keys.end()),
            (std::vector<std::string>{"n", "s", "\x1b"}));
  if (c.golden) ExpectGolden(c.golden);
}

// The first lines are centred on x 400: 19 characters of 17 pixels give 400 - 161.5 = 238.5, which
// goes to the even 238, and 17 characters give 255.5, which goes to 256.
INSTANTIATE_TEST_SUITE_P(Screens, MatchEnd,
                         ::testing::Values(MatchEndCase{nullptr,
                                                        " Het is ...",
                                                        306,
                                                        "Gelijkspel",
                                                        {300, 280, 260, 240},
                                                        "!! Geen winnaar !!",
                                                        248,
                                                        "match_draw"},
                                           MatchEndCase{"SPELER - 1",
                                                        "SPELER - 1, U heeft",
                                                        238,
                                                        "Gewonnen",
                                                        {318, 298, 278, 258, 238},
                                                        "!! GEFELICITEERD !!",
                                                        240,
                                                        "match_winner"},
                                           MatchEndCase{"SPELER",
                                                        "SPELER, U heeft",
                                                        272,
                                                        "Gewonnen",
                                                        {318, 298, 278, 258, 238},
                                                        "!! GEFELICITEERD !!",
                                                        240,
                                                        nullptr},
                                           MatchEndCase{"COMPUTER",
                                                        "COMPUTER, U heeft",
                                                        256,
                                                        "Gewonnen",
                                                        {318, 298, 278, 258, 238},
                                                        "!! GEFELICITEERD !!",
                                                        240,
                                                        nullptr}));

}  // namespace
}  // namespace bke
