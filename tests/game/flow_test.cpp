// Whole matches through the real flow, from Start-up, on the scripted host.
#include <gtest/gtest.h>

#include "platform/text_screen.h"
#include "support/game_run.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

TEST_F(FlowTest, TwoPersonsWinByClicksThenTheWinnerBegins) {
  Draws({0.2f});  // player 1 begins; no other draw may follow
  ToMatch("s");
  double t = Moves(host, 10, "14253", false);  // the top row for player 1
  host.Call(t - 1 + 0.5, [] {                  // during the bar
    EXPECT_EQ(gameOver, 1);
    EXPECT_EQ(PixelAt(230, 110), 4);
  });
  host.Call(t + 5, [] {  // the next game: the winner begins, without a coin toss
    EXPECT_EQ(score1, 30);
    EXPECT_EQ(score2, 0);
    EXPECT_EQ(player, 1);
    EXPECT_EQ(board, std::string(9, '\0'));
    EXPECT_EQ(PixelAt(230, 110), 7);  // the board is redrawn without the bar
  });
  EXPECT_EQ(Play(t + 6), -1);
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_TRUE(draws.empty());
}

TEST_F(FlowTest, TwoPersonsDrawByDigitKeysThenANewToss) {
  Draws({0.2f, 0.7f});  // player 1 begins the first game, player 2 the next
  ToMatch("s");
  const double t = Moves(host, 10, "123546879", true);
  host.Call(t - 1 + 0.5, [] { EXPECT_EQ(board, Board("xoxxoooxx")); });
  host.Call(t + 12, [] {
    EXPECT_EQ(score1, 10);
    EXPECT_EQ(score2, 10);
    EXPECT_EQ(player, 2);
  });
  EXPECT_EQ(Play(t + 13), -1);
  EXPECT_TRUE(draws.empty());
}

TEST_F(FlowTest, TheNinthMarkThatCompletesALineWins) {
  Draws({0.2f});
  ToMatch("s");
  const double t = Moves(host, 10, "416285973", false);
  host.Call(t + 5, [] {
    EXPECT_EQ(score1, 30);
    EXPECT_EQ(score2, 0);
  });
  EXPECT_EQ(Play(t + 6), -1);
}

TEST_F(FlowTest, AMarkThatCompletesTwoLinesDrawsBothBarsInTableOrder) {
  struct Case {
    const char* moves;
    int firstX, firstY;    // a pixel of the bar drawn first
    int secondX, secondY;  // a pixel of the bar drawn second
  };
  const Case cases[] = {
      {"124385967", 282, 60, 300, 347},   // cell 7: the left column, then the bottom row
      {"253648791", 300, 110, 282, 390},  // cell 1: the top row, then the left column
  };
  for (const Case& c : cases) {
    SetUp();
    Draws({0.2f});
    ToMatch("s");
    const double t = Moves(host, 10, c.moves, true);
    host.Call(t - 1 + 1.0, [&] {  // the first bar is well under way
      EXPECT_EQ(PixelAt(c.firstX, c.firstY), 4) << c.moves;
      EXPECT_NE(PixelAt(c.secondX, c.secondY), 4) << c.moves;
    });
    host.Call(t - 1 + 3.5, [&] {  // both drawn
      EXPECT_EQ(PixelAt(c.firstX, c.firstY), 4) << c.moves;
      EXPECT_EQ(PixelAt(c.secondX, c.secondY), 4) << c.moves;
    });
    host.Call(t + 8, [] { EXPECT_EQ(score1, 30); });  // the points are given once
    EXPECT_EQ(Play(t + 9), -1);
  }
}

TEST_F(FlowTest, ARowOrColumnBarCoversItsLineFromEndToEnd) {
  struct Case {
    const char* moves;   // player 1 begins and wins with the fifth move
    int x1, y1, x2, y2;  // the bar, both corners included
  };
  const Case cases[] = {
      {"14253", 228, 100, 572, 118},  // row 1
      {"41526", 228, 219, 572, 237},  // row 2
      {"71829", 228, 338, 572, 356},  // row 3
      {"12437", 273, 55, 291, 403},   // column 1
      {"21538", 392, 55, 410, 403},   // column 2
      {"31629", 511, 55, 529, 403},   // column 3
  };
  for (const Case& c : cases) {
    SetUp();
    Draws({0.2f});
    ToMatch("s");
    const double t = Moves(host, 10, c.moves, true);
    host.Call(t - 1 + 2.5, [&] {  // the bar is whole; the points wait
      int inside = 0, around = 0;
      for (int y = c.y1 - 1; y <= c.y2 + 1; ++y) {
        for (int x = c.x1 - 1; x <= c.x2 + 1; ++x) {
          const bool in = c.x1 <= x && x <= c.x2 && c.y1 <= y && y <= c.y2;
          (in ? inside : around) += PixelAt(x, y) == 4;
        }
      }
      EXPECT_EQ(inside, (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1)) << c.moves;
      EXPECT_EQ(around, 0) << c.moves;
    });
    host.Call(t + 5, [] { EXPECT_EQ(score1, 30); });
    EXPECT_EQ(Play(t + 6), -1);
  }
}

TEST_F(FlowTest, MatchEnds) {
  struct Case {
    int16_t before1, before2;
    const char* moves;  // player 1 begins
    int16_t after1, after2;
    bool undecided;
  };
  const Case cases[] = {
      {290, 290, "123546879", 300, 300, true},   // a draw at 290 each: undecided
      {290, 280, "123546879", 300, 290, false},  // a draw ends it for player 1
      {290, 0, "14253", 320, 0, false},          // a win at 290 gives 320
  };
  for (const Case& c : cases) {
    SetUp();
    Draws({0.2f});
    ToMatch("s");
    host.Call(9.5, [&] {
      score1 = c.before1;
      score2 = c.before2;
    });
    const double t = Moves(host, 10, c.moves, true);
    host.Call(t + 12, [&] {
      EXPECT_EQ(score1, c.after1);
      EXPECT_EQ(score2, c.after2);
      if (!c.undecided) {
        EXPECT_EQ(player, 1);
      }
      // The question box stands on the board, and the status bar says the game is over.
      EXPECT_EQ(PixelAt(245, 345), 4);
      EXPECT_EQ(PixelAt(5, 5), 1);
    });
    EXPECT_EQ(Play(t + 13), -1);
    EXPECT_TRUE(draws.empty());
  }
}

}  // namespace
}  // namespace bke
