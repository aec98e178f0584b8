// Clicks made while the game reads no mouse (a winning bar, a match-end
// screen, a sound) are not seen later; a button still held when it polls
// again is seen down; clicks made while a loop polls are all seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "support/game_run.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

constexpr int kStop[] = {90, 430};  // inside the STOP button

// The message after a won game is the only text of the status bar in colour 10.
bool WinMessageShown() {
  for (int i = 0; i < 640 * 36; ++i) {
    if (machine.screen.pixels[i] == 10) return true;
  }
  return false;
}
// The occupied-cell message is the only text of the status bar in colour 12
// during a game.
bool OccupiedMessageShown() {
  for (int i = 0; i < 640 * 36; ++i) {
    if (machine.screen.pixels[i] == 12) return true;
  }
  return false;
}
bool OnMenu() { return machine.screen.pixels[210 * 640 + 30] == 3; }
bool OnGameTypeChoice() { return machine.screen.pixels[160 * 640 + 130] == 3; }
bool OnPlayAgainQuestion() { return PixelAt(245, 345) == 4; }

// What the game shows every 10 ms of a span, to time its screens.
struct Frame {
  double at;
  bool message;   // "!! SPELER - 2 heeft gewonnen !!"
  bool nextGame;  // the board of the next game is drawn
  int marks;      // marks on the board
};

// Run on a scripted host that sleeps through the speaker's waits and on one
// that owes them, as the desktop and web hosts do: input that came during a
// sound is then delivered at the next idle, and must still count as made
// while the game was busy.
class BusyClicksTest : public FlowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    host.Owe(GetParam());
  }
  // SPELER vs SPELER, player 2 begins and wins the top row with the keys
  // 1 4 2 5 3 typed from 10 s; the last key, at 14 s, starts the bar.
  void WinTopRowForPlayerTwo() {
    Draws({0.7f});
    ToMatch("s");
    Moves(host, 10, "14253", true);
  }
  void Watch(double from, double to) {
    for (double t = from; t < to; t += 0.01) {
      host.Call(t, [this, t] {
        frames.push_back({t, WinMessageShown(), score2 == 30 && gameOver == 0,
                          static_cast<int>(std::count_if(board.begin(), board.end(),
                                                         [](char c) { return c != 0; }))});
      });
    }
  }
  // The most marks seen on the next game's board.
  int MarksInTheNextGame() const {
    int most = 0;
    for (const Frame& f : frames) {
      if (f.nextGame) most = std::max(most, f.marks);
    }
    return most;
  }
  // The first frame at which `shown` holds, or -1.
  double First(bool Frame::*shown) const {
    for (const Frame& f : frames) {
      if (f.*shown) return f.at;
    }
    return -1;
  }
  std::vector<Frame> frames;
};

TEST_P(BusyClicksTest, TwoClicksDuringTheWinningBarAreNotSeen) {
  WinTopRowForPlayerTwo();
  host.Click(14.5, CellX(9), CellY(9));  // the bar runs from 14.09 s to 15.64 s
  host.Click(14.8, CellX(9), CellY(9));
  Watch(14, 22);
  EXPECT_EQ(Play(22), -1);
  // The message comes with the bar's last tone, and stands its three
  // seconds whole: until the clock, which counts in ticks of 55 ms, reads
  // more than three seconds later. The frames see the next game at most
  // 10 ms late.
  const double message = host.Tones().back().start;
  const double next = First(&Frame::nextGame);
  EXPECT_GT(message, 15.5);
  // An owing host runs the frames of the bar, whose steps are paced by
  // their sounds alone, only once it is over: those say nothing there.
  const bool owing = GetParam();
  EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [&](const Frame& f) {
    return (owing && f.at < message) || f.message == (f.at >= message && f.at < next);
  }));
  auto reading = [](double t) { return std::floor(ClockTicks(t)) * kClockTick; };
  EXPECT_GT(reading(next) - reading(message), 3.0);
  EXPECT_LT(next - message, 3.03 + 0.01);
  // The next game's board stays empty: no mark from the clicks.
  EXPECT_EQ(MarksInTheNextGame(), 0);
  EXPECT_EQ(player, 2);  // still the winner's turn
}

TEST_P(BusyClicksTest, APressHeldAcrossTheBarIsSeenDownAndItsReleaseEndsTheWait) {
  WinTopRowForPlayerTwo();
  host.Move(14.5, CellX(9), CellY(9));
  host.Buttons(14.5, 1);
  host.Call(16.0, [] { EXPECT_EQ(machine.mouse.buttons, 1); });  // seen down at the first poll
  host.Buttons(17.0, 0);  // a click: the three-second wait ends
  Watch(14, 20);
  EXPECT_EQ(Play(20), -1);
  const double next = First(&Frame::nextGame);
  EXPECT_GE(next, 17.0);
  EXPECT_LT(next, 17.02);
  EXPECT_EQ(MarksInTheNextGame(), 0);
}

TEST_P(BusyClicksTest, AClickOnStopDuringTheGrowingGewonnenDoesNothing) {
  // Player 2 wins the match with 300 points: the bar, the message, then
  // "Gewonnen" grows from about 18.7 s to 22.6 s.
  WinTopRowForPlayerTwo();
  host.Call(9.5, [] { score2 = 270; });
  host.Click(20.0, kStop[0], kStop[1]);
  host.Call(21.5, [] { EXPECT_FALSE(OnPlayAgainQuestion()); });  // still growing
  host.Call(25, [] {
    EXPECT_TRUE(OnPlayAgainQuestion());
    EXPECT_FALSE(OnMenu());
  });
  EXPECT_EQ(Play(26), -1);
  // Five steps, each closed by sound 1, and no sound 5 for a STOP after them.
  const std::vector<int> sounds = Sounds(host.Tones());
  ASSERT_GE(sounds.size(), 5u);
  EXPECT_EQ(std::vector<int>(sounds.end() - 5, sounds.end()), std::vector<int>(5, 1));
}

TEST_P(BusyClicksTest, APressAndReleaseCloseTogetherWhileTheMenuWaitsAreOneClick) {
  // 5 ms apart, and delivered at one moment (as a host that woke late
  // hands them over): both are seen, and the click on SPELEN is one click,
  // not a second one on SPELER vs SPELER behind it.
  for (const double gap : {0.005, 0.0}) {
    SetUp();
    host.Type(0.5, " ");
    host.Move(1.0, 160, 250);
    host.Buttons(1.0, 1);
    host.Buttons(1.0 + gap, 0);
    host.Call(2.0, [gap] { EXPECT_TRUE(OnGameTypeChoice()) << "gap " << gap; });
    EXPECT_EQ(Play(3), -1);
    EXPECT_EQ(Sounds(host.Tones()), std::vector<int>{5}) << "gap " << gap;
  }
}

TEST_P(BusyClicksTest, ADoubleClickOnACellDuringATurnIsSeenAsThePollingGameSeesIt) {
  // The first click places the mark; its sound holds the game for 84 ms
  // after the release. The second click is seen only as far as it falls
  // after that: a press still held when player 2's turn polls is seen down
  // and its release is a click on the taken cell.
  struct Case {
    const char* name;
    double press, release;  // of the second click; the first is 10.00 to 10.06
    bool occupiedMessage;
  };
  const Case cases[] = {
      {"both within the sound", 10.09, 10.13, false},
      {"pressed within the sound, released after", 10.12, 10.18, true},
      {"both after the sound", 10.20, 10.26, true},
  };
  for (const Case& c : cases) {
    SetUp();
    Draws({0.2f});  // player 1 begins
    ToMatch("s");
    host.Move(10.0, CellX(5), CellY(5));
    host.Buttons(10.0, 1);
    host.Buttons(10.06, 0);
    host.Buttons(c.press, 1);
    host.Buttons(c.release, 0);
    host.Call(10.5, [&c] {
      EXPECT_EQ(board, Board("....x....")) << c.name;
      EXPECT_EQ(OccupiedMessageShown(), c.occupiedMessage) << c.name;
    });
    EXPECT_EQ(Play(11), -1);
    const std::vector<int> expected =
        c.occupiedMessage ? std::vector<int>{5, 6} : std::vector<int>{5};
    const std::vector<int> sounds = Sounds(host.Tones());
    ASSERT_GE(sounds.size(), expected.size()) << c.name;
    EXPECT_EQ(std::vector<int>(sounds.end() - static_cast<long>(expected.size()), sounds.end()),
              expected)
        << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, BusyClicksTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& owing) {
                           return owing.param ? "Owing" : "Sleeping";
                         });

}  // namespace
}  // namespace bke
