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
  bool goBack;  // then, as a person who looks: Esc in SOORT SPEL, STOP in a game
  Outcome outcome;
  friend std::ostream& operator<<(std::ostream& os, const StopCase& c) { return os << c.name; }
};

int Marks() { return static_cast<int>(9 - std::count(board.begin(), board.end(), '\0')); }
bool MenuShows() { return PixelAt(30, 210) == 3 && PixelAt(172, 95) == 15; }  // a box, MENU's M
bool GameTypeShows() { return PixelAt(30, 210) == 13 && PixelAt(130, 160) == 3; }

class DemoStopTest : public FlowTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DemoStopTest, WhatAPersonTypesAndWhereItLeavesTheGame) {
  const StopCase& c = GetParam();
  machine.commandLine = "DEMO";
  // Probes every 10 ms find the moment the case starts from, then type.
  auto started = std::make_shared<double>(-1);
  for (double t = 5; t < 300; t += 0.01) {
    host.Call(t, [this, t, started, &c] {
      if (*started >= 0 || demo == 0) return;
      if (c.atABar ? gameOver == 0 : Marks() != 1) return;
      *started = t;
      if (c.lastGame) (player == 1 ? score1 : score2) = 290;
      for (const Press& p : c.presses) host.Type(t + p.after, p.key);
    });
  }
  // Once the keys are let go, a second apart, where has the game got to?
  auto outcome = std::make_shared<Outcome>(Outcome::kRunning);
  for (double t = 5; t < 330; t += 1) {
    host.Call(t, [this, t, started, outcome, &c] {
      const double since = t - (*started + c.presses.back().after);
      if (*started < 0 || since < 1) return;
      if (c.goBack && demo == 0 && !MenuShows()) {
        if (GameTypeShows()) {
          host.Type(t + 0.1, "\x1b");
        } else {
          host.Click(t + 0.1, 90, 433);  // STOP, in a game
        }
      }
      if (since < 20) return;
      *outcome = demo == 1     ? Outcome::kRunning
                 : MenuShows() ? Outcome::kMenu
                               : Outcome::kLeftTheMenu;
      throw ScriptEnded{};
    });
  }
  const int status = Play(330);
  ASSERT_GE(*started, 0) << "the moment to type never came";
  // EINDE chosen by a leftover Esc ends the program (status 0).
  EXPECT_EQ(status == 0 ? Outcome::kLeftTheMenu : *outcome, c.outcome);
}

// Keys typed "tens of milliseconds apart" are 40 ms apart here, "at an easy
// pace" 250 ms apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoStopTest,
    ::testing::Values(
        // The advice: hold s down until the board goes, let go, and from
        // SOORT SPEL or a new game go back to the menu. However long the
        // key is held, the person ends up in the menu.
        StopCase{"SHeldOneSecondThenBack", false, false, Held(0.3, "s", 1.0), true, Outcome::kMenu},
        StopCase{"SHeldOneAndAHalfSecondsThenBack", false, false, Held(0.3, "s", 1.5), true,
                 Outcome::kMenu},
        StopCase{"SHeldTwoSecondsThenBack", false, false, Held(0.3, "s", 2.0), true,
                 Outcome::kMenu},
        StopCase{"SHeldTwoAndAHalfSecondsThenBack", false, false, Held(0.3, "s", 2.5), true,
                 Outcome::kMenu},
        StopCase{"SHeldThreeSecondsThenBack", false, false, Held(0.3, "s", 3.0), true,
                 Outcome::kMenu},
        // Without going back the repeats of s have chosen SPELEN.
        StopCase{"SHeldTwoSeconds", false, false, Held(0.3, "s", 2), false, Outcome::kLeftTheMenu},
        // A held Esc reaches the menu as EINDE and ends the program.
        StopCase{"EscHeldTwoSeconds", false, false, Held(0.3, "\x1b", 2), true,
                 Outcome::kLeftTheMenu},
        // While the red bar runs through a winning line (rare in the
        // demonstration) no key is read: two other keys and then s stop it
        // cleanly, also when that game ends the match.
        StopCase{"SpaceSpaceSDuringTheBar",
                 true,
                 false,
                 {{0.1, " "}, {0.35, " "}, {0.6, "s"}},
                 false,
                 Outcome::kMenu},
        StopCase{"QuicklyDuringTheBar",
                 true,
                 false,
                 {{0.1, " "}, {0.14, " "}, {0.18, "s"}},
                 false,
                 Outcome::kMenu},
        StopCase{"DuringTheBarThatEndsTheMatch",
                 true,
                 true,
                 {{0.1, " "}, {0.35, " "}, {0.6, "s"}},
                 false,
                 Outcome::kMenu},
        StopCase{"OneKeyTooFewOnlyShortensTheWaits",
                 true,
                 false,
                 {{0.1, " "}, {0.35, "s"}},
                 false,
                 Outcome::kRunning},
        StopCase{"SThreeTimesDuringTheBarThatEndsTheMatch",
                 true,
                 true,
                 {{0.1, "s"}, {0.35, "s"}, {0.6, "s"}},
                 false,
                 Outcome::kLeftTheMenu},
        // Between marks, keys typed by hand end the pauses one by one.
        StopCase{"EscThreeTimes300MsApart",
                 false,
                 false,
                 {{0.3, "\x1b"}, {0.6, "\x1b"}, {0.9, "\x1b"}},
                 false,
                 Outcome::kRunning},
        StopCase{"AKeyThenEsc40MsApart",
                 false,
                 false,
                 {{0.3, " "}, {0.34, "\x1b"}},
                 false,
                 Outcome::kRunning}));

}  // namespace
}  // namespace bke
