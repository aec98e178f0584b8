// What a person can do to stop the demonstration, typed at human speed: the
// demonstration looks for its stop key only as a move begins, and the key
// that ends the one-second pause before a move is used up by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "support/game_run.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

// The key repeat of a desktop: the first repeat after 0.5 s, then 30 a second.
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 1.0 / 30;

struct Press {
  double after;  // seconds after the moment the case starts from
  const char* key;
};

// A key held down from `after` for `seconds`, with the desktop's key repeat.
std::vector<Press> Held(double after, const char* key, double seconds) {
  std::vector<Press> presses{{after, key}};
  for (double t = kRepeatDelay; t < seconds; t += kRepeatInterval)
    presses.push_back({after + t, key});
  return presses;
}

enum class Outcome {
  kMenu,         // the demonstration stopped, the menu stands and waits
  kRunning,      // the demonstration goes on
  kLeftTheMenu,  // stopped, but keys left over chose something in the menu
};

std::ostream& operator<<(std::ostream& os, Outcome o) {
  return os << (o == Outcome::kMenu      ? "the menu"
                : o == Outcome::kRunning ? "still running"
                                         : "left the menu");
}

struct StopCase {
  const char* name;
  bool atABar;    // from the start of the first winning bar, else from the first mark
  bool lastGame;  // that win ends the match
  std::vector<Press> presses;
  Outcome outcome;
  friend std::ostream& operator<<(std::ostream& os, const StopCase& c) { return os << c.name; }
};

class DemoStopTest : public FlowTest, public ::testing::WithParamInterface<StopCase> {};

int Marks() { return static_cast<int>(9 - std::count(board.begin(), board.end(), '\0')); }

TEST_P(DemoStopTest, WhatAPersonTypesAndWhereItLeavesTheGame) {
  const StopCase& c = GetParam();
  machine.commandLine = "DEMO";
  // Probes every 10 ms find the moment the case starts from, then type.
  auto started = std::make_shared<double>(-1);
  for (double t = 5; t < 200; t += 0.01) {
    host.Call(t, [this, t, started, &c] {
      if (*started >= 0 || demo == 0) return;
      if (c.atABar ? gameOver == 0 : Marks() != 1) return;
      *started = t;
      if (c.lastGame) (player == 1 ? score1 : score2) = 290;
      for (const Press& p : c.presses) host.Type(t + p.after, p.key);
    });
  }
  // Well after the last key: where has the game come to rest?
  auto outcome = std::make_shared<Outcome>(Outcome::kRunning);
  for (double t = 5; t < 210; t += 1) {
    host.Call(t, [this, t, started, outcome, &c] {
      if (*started < 0 || t < *started + c.presses.back().after + 8) return;
      const bool menu =
          PixelAt(30, 210) == 3 && PixelAt(172, 95) == 15;  // a box, and the M of MENU
      *outcome = demo == 1 ? Outcome::kRunning : menu ? Outcome::kMenu : Outcome::kLeftTheMenu;
      throw ScriptEnded{};
    });
  }
  const int status = Play(210);
  ASSERT_GE(*started, 0) << "the moment to type never came";
  // EINDE chosen by a leftover Esc ends the program (status 0).
  EXPECT_EQ(status == 0 ? Outcome::kLeftTheMenu : *outcome, c.outcome);
}

// Keys typed "tens of milliseconds apart" are 40 ms apart here, "at an easy
// pace" 250 ms apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoStopTest,
    ::testing::Values(
        // What the person is advised to do: while the red bar runs through
        // a winning line, two other keys and then s.
        StopCase{"SpaceSpaceSDuringTheBar",
                 true,
                 false,
                 {{0.1, " "}, {0.35, " "}, {0.6, "s"}},
                 Outcome::kMenu},
        StopCase{"QuicklyDuringTheBar",
                 true,
                 false,
                 {{0.1, " "}, {0.14, " "}, {0.18, "s"}},
                 Outcome::kMenu},
        StopCase{"DuringTheBarThatEndsTheMatch",
                 true,
                 true,
                 {{0.1, " "}, {0.35, " "}, {0.6, "s"}},
                 Outcome::kMenu},
        StopCase{"OneKeyTooFewOnlyShortensTheWaits",
                 true,
                 false,
                 {{0.1, " "}, {0.35, "s"}},
                 Outcome::kRunning},
        // s three times works in most games, but at the end of a match
        // the third s chooses SPELEN.
        StopCase{"SThreeTimesDuringTheBar",
                 true,
                 false,
                 {{0.1, "s"}, {0.35, "s"}, {0.6, "s"}},
                 Outcome::kMenu},
        StopCase{"SThreeTimesDuringTheBarThatEndsTheMatch",
                 true,
                 true,
                 {{0.1, "s"}, {0.35, "s"}, {0.6, "s"}},
                 Outcome::kLeftTheMenu},
        // Between marks, at human speed, keys end pauses one by one.
        StopCase{"EscThreeTimes300MsApart",
                 false,
                 false,
                 {{0.3, "\x1b"}, {0.6, "\x1b"}, {0.9, "\x1b"}},
                 Outcome::kRunning},
        StopCase{
            "AKeyThenEsc40MsApart", false, false, {{0.3, " "}, {0.34, "\x1b"}}, Outcome::kRunning},
        // A held key stops it, but its repeats then choose in the menu:
        // s plays, Esc ends the game.
        StopCase{"SHeldForTwoSeconds", false, false, Held(0.3, "s", 2), Outcome::kLeftTheMenu},
        StopCase{"EscHeldForTwoSeconds", false, false, Held(0.3, "\x1b", 2),
                 Outcome::kLeftTheMenu}));

}  // namespace
}  // namespace bke
