/*
 * Checks the playing screen around the board: the layout for both game types, the score boxes, the
 * player labels and the turn message. Regions of the machine's screen are compared with Scratch
 * pictures, and golden pictures cover the rest of the layout. ShowTurn takes the game type as its
 * argument but the player from the shared variable player, so a test sets that first.
 */
#include "screens/game_screen.h"

#include "platform/screen.h"
#include "screens/board.h"
#include "state/game_state.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

using GameScreen = ScriptedTest;

struct LayoutCase {
  int16_t gameType;
  const char* upper;
  const char* lower;
  const char* golden;
  friend std::ostream& operator<<(std::ostream& o, const LayoutCase& c) { return o << c.golden; }
};

class Layout : public ScriptedTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, DrawsPanelsStopButtonScoresAndTitle) {
  const LayoutCase& c = GetParam();
  DrawGameScreen(c.gameType);
  EXPECT_TRUE(ShowsText(c.upper, 24, 52, 2, 15, 13));
  EXPECT_TRUE(ShowsText(c.lower, 24, 232, 2, 15, 13));
  EXPECT_TRUE(ShowsText("SCORE:", 66, 130, 1, 1, 13));
  EXPECT_TRUE(ShowsText("SCORE:", 66, 310, 1, 1, 13));
  EXPECT_TRUE(ShowsText("000", 68, 150, 2, 0, 13));
  EXPECT_TRUE(ShowsText("000", 68, 330, 2, 0, 13));
  EXPECT_TRUE(ShowsText("Boter, Kaas en Eieren", 223, 428, 2, 14, 13));
  // A red face in a yellow frame, "STOP" in white with its "S" again in the
  // hot-key colour.
  EXPECT_TRUE(SameRegion(Scratch(14)
                             .Fill({21, 401, 160, 465}, 4)
                             .Text("STOP", 42, 414, 3, 15)
                             .Text("S", 42, 414, 3, 6),
                         {20, 400, 161, 466}));
  EXPECT_TRUE(AllColour({0, 0, 639, 35}, 13));  // the status bar waits for its first message
  EXPECT_EQ(machine.drawColour, 14);
  ExpectGolden(c.golden);
}

// The panel names have no blanks around the dash, unlike the "SPELER - 1" that PlayerLabel gives
// for the same game type 0.
INSTANTIATE_TEST_SUITE_P(
    GameTypes, Layout,
    ::testing::Values(LayoutCase{0, "SPELER-1", "SPELER-2", "game_screen_two_players"},
                      LayoutCase{1, "SPELER", "COMPUTER", "game_screen_computer"}));

struct ScoreCase {
  int16_t score;
  int16_t player;
  const char* text;
  friend std::ostream& operator<<(std::ostream& o, const ScoreCase& c) { return o << c.text; }
};

class Score : public ScriptedTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Score, ErasesItsBoxAndWritesAtLeastThreeDigits) {
  const ScoreCase& c = GetParam();
  // The ground in 5 differs from the 13 the box is erased to, so the second comparison can show
  // where erasing stops: the box is 84 by 26 pixels, and the ring around it must still be 5.
  FillBox(0, 0, 640, 480, 5);
  ShowScore(c.score, c.player);
  const int16_t top = c.player == 1 ? 149 : 329;
  const Box erased{67, top, 150, top + 25};
  EXPECT_TRUE(SameRegion(Scratch(13).Text(c.text, 68, top + 1, 2, 0), erased));
  EXPECT_TRUE(SameRegion(Scratch(5).Fill(erased, 13).Text(c.text, 68, top + 1, 2, 0),
                         {66, top - 1, 151, top + 26}));  // the box and no more
  EXPECT_EQ(machine.drawColour, 0);
}

// Padding stops at three digits: 30 becomes "030", while 1000 keeps all four.
INSTANTIATE_TEST_SUITE_P(Scores, Score,
                         ::testing::Values(ScoreCase{0, 1, "000"}, ScoreCase{30, 2, "030"},
                                           ScoreCase{300, 1, "300"}, ScoreCase{1000, 2, "1000"}));

TEST(PlayerLabel, NamesEachPlayerOfEachGameType) {
  struct Case {
    int16_t player, gameType;
    const char* label;
  };
  // The last three cases name a game type or player that does not exist; they must give an empty
  // label, not another player's name.
  for (const Case& c : {Case{1, 0, "SPELER - 1"}, Case{2, 0, "SPELER - 2"}, Case{1, 1, "SPELER"},
                        Case{2, 1, "COMPUTER"}, Case{1, 2, ""}, Case{0, 0, ""}, Case{3, 1, ""}}) {
    EXPECT_EQ(PlayerLabel(c.player, c.gameType), c.label) << c.player << ", " << c.gameType;
  }
}

TEST_F(GameScreen, ShowTurnPutsTheCurrentPlayersLabelInTheBarInWhite) {
  DrawGameScreen(1);
  DrawMark(5, 1);
  DrawMark(1, 2);
  ShowScore(30, 1);
  // ShowTurn(1) now names player 2 of game type 1, "COMPUTER", whose 8 characters of 17 pixels are
  // centred from 320 - 68 = 252.
  player = 2;
  ShowTurn(1);
  EXPECT_TRUE(SameRegion(Scratch(1).Text("COMPUTER", 252, 5, 2, 15), {0, 0, 639, 35}));
  EXPECT_EQ(machine.drawColour, 15);
  ExpectGolden("game_screen_turn");

  player = 0;  // no such player: an empty bar
  ShowTurn(0);
  EXPECT_TRUE(AllColour({0, 0, 639, 35}, 1));
}

}  // namespace
}  // namespace bke
