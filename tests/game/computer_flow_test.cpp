// Matches against the computer and the demonstration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/game_run.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

int Marks() { return static_cast<int>(9 - std::count(board.begin(), board.end(), '\0')); }

TEST_F(FlowTest, TheComputerIsPlayerTwoWhoeverBegins) {
  struct Case {
    std::deque<float> draws;
    const char* keys;      // the person's moves, from 10 s on
    const char* expected;  // the board afterwards: x the person, o the computer
  };
  const Case cases[] = {
      // The computer begins: the centre, then the corner opposite the person's.
      {{0.7f, 0.5f, 0.5f, 0.3f}, "1", "x...o...o"},
      // The person begins in the centre: the computer answers in a corner (cell draw 1).
      {{0.2f, 0.5f, 0.0f}, "5", "o...x...."},
  };
  for (const Case& c : cases) {
    SetUp();
    Draws(c.draws);
    ToMatch("c");
    host.Type(10, c.keys);
    host.Call(12, [&] {
      EXPECT_EQ(board, Board(c.expected)) << c.keys;
      EXPECT_EQ(player, 1);
      EXPECT_EQ(gameType, 1);
      EXPECT_EQ(machine.mouse.visibility, 0);
    });
    EXPECT_EQ(Play(13), -1);
    EXPECT_TRUE(draws.empty());
  }
}

TEST_F(FlowTest, DemonstrationStopsOnlyForAStopKeyLeftInTheBuffer) {
  struct Case {
    const char* keys;
    bool stops;
  };
  const Case cases[] = {
      {"\x1b", false},  // ends the pause only
      {"x\x1b", true},  // the first ends the pause, Esc waits for the Demo turn
      {"xs", true},     // ... or s
      {"xS", true},     // ... or S
      {"xy", false},    // any other key is no stop key
      {"xsh", true},    // the key after the stop key is dropped: no help
  };
  for (const Case& c : cases) {
    SetUp();
    machine.commandLine = "demo";
    auto flag = std::make_shared<bool>(false);
    for (double t = 5; t < 30; t += 0.05) {
      host.Call(t, [this, t, flag, keys = std::string(c.keys)] {
        if (*flag || Marks() != 1) return;
        *flag = true;
        host.Type(t + 0.3, keys);
      });
    }
    host.Call(30, [&] {
      EXPECT_EQ(demo, c.stops ? 0 : 1) << c.keys;
      if (c.stops) {
        EXPECT_EQ(machine.screen.pixels[210 * 640 + 30], 3);  // the menu with its words
        EXPECT_EQ(Marks(), 1);
      }
    });
    EXPECT_EQ(Play(31), -1);
    EXPECT_TRUE(*flag);
  }
}

TEST_F(FlowTest, DemonstrationMatchEndHasNoQuestionAndStopEndsTheDemonstration) {
  machine.commandLine = "  Demo";
  host.Call(12, [] { score1 = score2 = 290; });  // the first game decides the match
  host.Call(60, [] {
    EXPECT_EQ(demo, 1);
    EXPECT_GE(std::max(score1, score2), 300);
    EXPECT_EQ(PixelAt(245, 345), 7);  // no question box on the grey board
    EXPECT_EQ(machine.mouse.visibility, 0);
  });
  host.Type(61, "n");
  host.Click(62, 300, 365);
  host.Call(63, [] { EXPECT_EQ(demo, 1); });  // neither does anything
  host.Type(64, "s");
  host.Call(65, [] {
    EXPECT_EQ(demo, 0);
    EXPECT_EQ(machine.screen.pixels[210 * 640 + 30], 3);
  });
  EXPECT_EQ(Play(66), -1);
}

// Left alone, the demonstration pauses a second before each move: from one
// mark to the next a second (and the part of a clock tick the pause begins
// in) and the mark's sound, 85.8 ms.
TEST_F(FlowTest, TheDemonstrationPausesASecondBeforeEachMove) {
  machine.commandLine = "DEMO";
  auto marks = std::make_shared<std::vector<double>>();  // when the 1st, 2nd, ... mark showed
  for (double t = 0; t < 40; t += 0.005) {
    host.Call(t, [t, marks] {
      if (gameOver == 0 && Marks() == static_cast<int>(marks->size()) + 1) marks->push_back(t);
    });
  }
  EXPECT_EQ(Play(40), -1);
  ASSERT_GE(marks->size(), 5u);
  for (size_t i = 1; i < 5; ++i) {
    const double gap = (*marks)[i] - (*marks)[i - 1];
    EXPECT_GT(gap, 1.0 + 0.0858) << "from mark " << i << " to mark " << i + 1;
    EXPECT_LT(gap, 1.0 + 0.0549 + 0.0858 + 0.01) << "from mark " << i << " to mark " << i + 1;
  }
}

TEST_F(FlowTest, CommandLinesThatAreNoDemonstration) {
  for (const char* line : {"DEMO ", "DEMO 1", "demonstration", ""}) {
    SetUp();
    machine.commandLine = line;
    host.Call(4, [&] { EXPECT_EQ(demo, 0) << line; });
    EXPECT_EQ(Play(5), -1);
  }
}

}  // namespace
}  // namespace bke
