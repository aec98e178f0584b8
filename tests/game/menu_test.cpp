// The menus, the closing screen and the ways out of a match.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text_screen.h"
#include "support/game_run.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

// Which screen is up, told by a pixel that only it has in its colour.
bool OnMenu() { return machine.screen.pixels[210 * 640 + 30] == 3; }
bool OnGameTypeChoice() { return machine.screen.pixels[160 * 640 + 130] == 3; }
bool OnHelp() {
  return machine.screen.pixels[200 * 640 + 5] == 7 && machine.screen.pixels[5] == 13;
}
// The occupied-cell message is the only text of the status bar in colour 12.
bool MessageShown() {
  for (int i = 0; i < 640 * 36; ++i) {
    if (machine.screen.pixels[i] == 12) return true;
  }
  return false;
}
bool OnPlayingScreen() { return machine.screen.pixels[60 * 640 + 230] == 7; }

TEST_F(FlowTest, MenuKeysLeadToTheirScreens) {
  struct Case {
    const char* keys;  // typed one a second from 1 s, after the title was ended
    bool (*screen)();
  };
  const Case cases[] = {
      {"s", OnGameTypeChoice}, {"S", OnGameTypeChoice}, {"h", OnHelp},           {"H", OnHelp},
      {"x", OnMenu},           {"@", OnMenu},           {"s\x1b", OnMenu},       {"hM", OnMenu},
      {"ss", OnPlayingScreen}, {"Sc", OnPlayingScreen}, {"s@", OnPlayingScreen},
  };
  for (const Case& c : cases) {
    SetUp();
    host.Type(0.5, " ");
    double t = 1;
    for (const char* k = c.keys; *k; ++k, t += 1) host.Type(t, std::string(1, *k));
    host.Call(t + 0.5, [&] { EXPECT_TRUE(c.screen()) << "keys " << c.keys; });
    EXPECT_EQ(Play(t + 1), -1);
  }
}

TEST_F(FlowTest, ThePointerCounterAsEachLoopLeavesIt) {
  struct Probe {
    double at;
    int visibility;
    const char* where;
  };
  const Probe probes[] = {
      {0.3, -1, "title at start-up"}, {1.5, 0, "menu"},        {2.5, 0, "help"},
      {3.5, 0, "menu after help"},    {4.5, -1, "info"},       {10.5, 0, "menu after info"},
      {11.5, 0, "game-type choice"},  {12.5, -1, "coin toss"}, {16, 0, "wait after the toss"},
      {19, 0, "a person's turn"},
  };
  Draws({0.2f});
  host.Type(0.5, " ");
  host.Type(2, "h");
  host.Type(3, "\x1b");
  host.Type(4, "i");
  host.Type(11, "s");
  host.Type(12, "s");
  for (const Probe& p : probes) {
    host.Call(p.at, [p] { EXPECT_EQ(machine.mouse.visibility, p.visibility) << p.where; });
  }
  EXPECT_EQ(Play(20), -1);
}

TEST_F(FlowTest, TypedAtAfterTheSKeyChoosesTwoPersons) {
  ToMatch("@");  // the point (160, 250) left by "s" lies in the upper box
  host.Call(3, [] { EXPECT_EQ(gameType, 0); });
  EXPECT_EQ(Play(4), -1);
}

TEST_F(FlowTest, InfoShowsTheTitleForFiveSecondsThenTheMenu) {
  host.Type(0.5, " ");
  host.Type(1, "i");
  host.Call(5.5, [] { EXPECT_EQ(machine.screen.pixels[210 * 640 + 30], 13); });  // the title
  host.Call(6.5, [] { EXPECT_TRUE(OnMenu()); });
  EXPECT_EQ(Play(7), -1);
}

TEST_F(FlowTest, ClicksOnOutlinesGapsAndHeadingDoNothing) {
  host.Type(0.5, " ");
  const int points[][2] = {{20, 250},  {300, 250}, {160, 200}, {160, 300},
                           {320, 250}, {160, 320}, {250, 100}, {620, 400}};
  double t = 1;
  for (const auto& p : points) {
    host.Click(t, p[0], p[1]);
    t += 1;
  }
  host.Call(t, [] {
    EXPECT_TRUE(OnMenu());
    EXPECT_EQ(machine.mouse.visibility, 0);
  });
  host.Click(t + 0.5, 21, 201);  // just inside SPELEN
  host.Call(t + 1.5, [] { EXPECT_TRUE(OnGameTypeChoice()); });
  EXPECT_EQ(Play(t + 2), -1);
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(FlowTest, EscInTheMenuWritesTheClosingScreenAndEndsWithZero) {
  host.Type(0.5, " ");
  host.Type(1, "\x1b");
  EXPECT_EQ(Play(5), 0);
  EXPECT_TRUE(machine.textMode);
  auto row = [](int r) {
    std::string s;
    for (int c = 1; c <= 80; ++c)
      s += static_cast<char>(machine.text.cells[(r - 1) * 80 + c - 1].ch);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  auto colour = [](int r, int c) { return machine.text.cells[(r - 1) * 80 + c - 1].colour; };
  const std::string pad(14, ' ');
  EXPECT_EQ(row(1), pad + "\xDB        \xDB   \xDC\xDB  \xDB\xDF\xDF\xDF\xDF\xDF");
  EXPECT_EQ(row(2), pad + "\xDB        \xDB \xDC\xDB\xDF   \xDB");
  EXPECT_EQ(row(3), pad +
                        "\xDB\xDF\xDF\xDF\xDF\xDF\xDB  \xDB\xDB\xDB     \xDB\xDF\xDF\xDF\xDF\xDF"
                        "    Boter, Kaas en Eieren");
  EXPECT_EQ(row(4), pad + "\xDB     \xDB  \xDB \xDF\xDB\xDC   \xDB");
  EXPECT_EQ(row(5), pad +
                        "\xDB\xDC\xDC\xDC\xDC\xDC\xDB  \xDB   \xDF\xDB  \xDB\xDC\xDC\xDC\xDC\xDC"
                        "    VERSIE 1.0");
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(7).substr(0, 28), std::string(28, ' '));
  EXPECT_NE(row(7).find("QOR-SOFTWARE"), std::string::npos);
  EXPECT_EQ(row(9), " PROGRAMMEUR: P.L. VANDRAAK");
  EXPECT_EQ(row(10).substr(0, 14), " E-MAIL     : ");
  EXPECT_NE(row(10).find("@example."), std::string::npos);
  EXPECT_EQ(machine.text.row, 12);
  EXPECT_EQ(machine.text.column, 1);
  // Every character in the colour of its row.
  const int rowColour[] = {14, 14, 14, 14, 14, 0, 3, 0, 15, 15};
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (machine.text.cells[(r - 1) * 80 + c - 1].ch != ' ') {
        EXPECT_EQ(colour(r, c), rowColour[r - 1]) << "row " << r << " column " << c;
      }
    }
  }
  EXPECT_EQ(machine.drawColour, 7);
  // What the terminal keeps: rows 1 to 11, leading blanks kept.
  const std::string dump = TextScreenDump(false);
  EXPECT_EQ(dump.substr(0, 14), pad);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 11);
  EXPECT_NE(dump.find("\u2588\u2580\u2580\u2580\u2580\u2580"), std::string::npos);
}

TEST_F(FlowTest, ClosingTheWindowTakesTheWayOfEinde) {
  host.Type(0.5, " ");
  host.Type(1, "s");
  host.Call(1.5, [] { machine.quitRequested = true; });
  EXPECT_EQ(Play(5), 0);
  EXPECT_TRUE(machine.textMode);
  EXPECT_EQ(machine.text.lastRowWritten, 11);
}

TEST_F(FlowTest, ClicksBesideTheCellsChooseNothing) {
  Draws({0.2f});
  ToMatch("s");
  // Grid lines, borders, and the pixel column or row just before them.
  const int points[][2] = {{342, 109}, {461, 109}, {223, 109}, {577, 109}, {341, 109},
                           {460, 109}, {576, 109}, {282, 169}, {282, 288}, {282, 50},
                           {282, 407}, {282, 168}, {282, 287}, {282, 406}};
  double t = 10;
  for (const auto& p : points) {
    host.Click(t, p[0], p[1]);
    t += 0.5;
  }
  host.Call(t, [] {
    EXPECT_EQ(board, std::string(9, '\0'));
    EXPECT_EQ(player, 1);
    EXPECT_EQ(machine.mouse.visibility, 0);
  });
  // The first pixels inside: cells 1, 3 and 9 at their edges.
  host.Click(t + 0.5, 224, 51);
  host.Click(t + 1.5, 575, 51);
  host.Click(t + 2.5, 575, 405);
  host.Call(t + 3.2, [] { EXPECT_EQ(board, std::string("\1\0\2\0\0\0\0\0\1", 9)); });
  EXPECT_EQ(Play(t + 4), -1);
}

TEST_F(FlowTest, AnOccupiedCellAndTypedAtBringTheMessageBack) {
  Draws({0.2f});
  ToMatch("s");
  host.Click(10, CellX(5), CellY(5));  // player 1 in the centre
  host.Click(11, CellX(5), CellY(5));  // player 2 clicks it again
  host.Call(11.5, [] {
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(player, 2);
  });
  host.Call(12.5, [] { EXPECT_FALSE(MessageShown()); });  // the turn is shown again
  host.Type(13, "@");  // a click at the stored point: the same cell
  host.Call(13.5, [] {
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(player, 2);
  });
  host.Type(15, "1");
  host.Call(15.5, [] {
    EXPECT_EQ(board[0], 2);
    EXPECT_EQ(player, 1);
  });
  EXPECT_EQ(Play(16), -1);
  // The refusals sounded effect 6 twice: its first tone is 532 Hz.
  int refusals = 0;
  for (const auto& tone : host.Tones()) refusals += tone.hz == 532;
  EXPECT_EQ(refusals, 2);
}

TEST_F(FlowTest, StopKeysAndButtonLeaveTheMatchAndANewMatchStartsAtZero) {
  struct Case {
    const char* key;  // empty: a click on STOP
  };
  for (const Case& c : {Case{"\x1b"}, Case{"s"}, Case{"S"}, Case{""}}) {
    SetUp();
    Draws({0.2f, 0.2f});
    ToMatch("s");
    Moves(host, 10, "14253", true);  // player 1 wins: 30 points
    if (*c.key) {
      host.Type(20, c.key);
    } else {
      host.Click(20, 100, 450);
    }
    host.Call(21, [&] {
      EXPECT_TRUE(OnMenu()) << c.key;
      EXPECT_EQ(score1, 30);  // kept until the next match begins
    });
    host.Type(22, "s");
    host.Type(23, "s");
    host.Call(24, [] { EXPECT_EQ(score1, 0); });
    EXPECT_EQ(Play(25), -1);
  }
}

// Plays whole games of the top row for player 1 from `at` until the match is over.
double WinMatch(ScriptedHost& host, double at) {
  for (int game = 0; game < 10; ++game) at = Moves(host, at, "14253", true) + 6;
  return at;
}

TEST_F(FlowTest, ABurstOfClicksOnAnOccupiedCellThenEscReachesTheMenuSoon) {
  // A thousand clicks in 1.3 s on a taken cell, then Esc, pressed again
  // until it answers: the clicks that did not fit the driver's queue are
  // dropped, so the refusals replay for well under a second.
  Draws({0.2f});
  ToMatch("s");
  host.Click(10, CellX(5), CellY(5));
  host.Move(11, CellX(5), CellY(5));
  constexpr double kBurstEnd = 11 + 1.3;
  for (int i = 0; i < 1000; ++i) {
    host.Buttons(11 + i * 0.0013, 1);
    host.Buttons(11 + i * 0.0013 + 0.0006, 0);
  }
  host.Call(kBurstEnd - 0.5, [] {
    EXPECT_TRUE(MessageShown());  // refusing
    EXPECT_EQ(board, std::string("\0\0\0\0\1\0\0\0\0", 9));
  });
  double reached = -1;
  for (double t = kBurstEnd; t < kBurstEnd + 5; t += 0.05) {
    host.Call(t, [&reached, t] {
      if (reached < 0 && OnMenu()) reached = t;
      // Every fifth probe Esc again, while the game has not answered.
      if (reached < 0 && static_cast<int>((t - kBurstEnd) / 0.05 + 0.5) % 5 == 0) {
        machine.PushKey("\x1b");
      }
    });
  }
  EXPECT_EQ(Play(kBurstEnd + 5), -1);
  EXPECT_GT(reached, 0);
  EXPECT_LE(reached - kBurstEnd, 2.0);
}

TEST_F(FlowTest, AClickAtTheQuestionCountsWhereItWasMade) {
  // A click on STOP and a move on to "Nog een keer ?" that reach the waiting
  // question at one moment (a host that woke late hands them over together)
  // are a click on STOP: back to the menu, no new match.
  Draws({0.2f, 0.3f});
  ToMatch("s");
  const double t = WinMatch(host, 10) + 5;
  host.Call(t - 0.5, [] { EXPECT_EQ(machine.mouse.visibility, 0); });  // the question waits
  host.Move(t, 100, 450);
  host.Buttons(t, 1);
  host.Buttons(t, 0);
  host.Move(t, 400, 365);
  host.Call(t + 1, [] {
    EXPECT_TRUE(OnMenu());
    EXPECT_EQ(score1, 300);
  });
  EXPECT_EQ(Play(t + 2), -1);
}

TEST_F(FlowTest, AfterTheMatchNogEenKeerStartsAgainAndStopLeaves) {
  struct Case {
    const char* key;  // empty: a click
    int x, y;
    bool again;
  };
  const Case cases[] = {{"n", 0, 0, true},     {"N", 0, 0, true},  {"", 400, 365, true},
                        {"\x1b", 0, 0, false}, {"s", 0, 0, false}, {"S", 0, 0, false},
                        {"", 100, 450, false}};
  for (const Case& c : cases) {
    SetUp();
    Draws({0.2f, 0.3f});
    ToMatch("s");
    double t = WinMatch(host, 10) + 5;
    host.Call(t - 0.5, [] {
      EXPECT_EQ(score1, 300);
      EXPECT_EQ(machine.mouse.visibility, 0);
    });
    host.Type(t - 0.2, "x");  // a key without meaning at the question
    if (*c.key) {
      host.Type(t, c.key);
    } else {
      host.Click(t, c.x, c.y);
    }
    host.Call(t + 1, [&, this] {
      if (c.again) {
        EXPECT_EQ(score1, 0);
        EXPECT_EQ(gameType, 0);
        EXPECT_TRUE(draws.empty());                        // the new coin toss has drawn
        EXPECT_TRUE(ShowsText("000", 68, 150, 2, 0, 13));  // both scores redrawn as 0
        EXPECT_TRUE(ShowsText("000", 68, 330, 2, 0, 13));
      } else {
        EXPECT_TRUE(OnMenu());
      }
    });
    EXPECT_EQ(Play(t + 2), -1);
  }
}

TEST_F(FlowTest, TypedAtAtTheQuestionRepeatsTheDecidingClick) {
  Draws({0.2f, 0.3f});
  ToMatch("s");
  double t = 10;
  for (int game = 0; game < 9; ++game) t = Moves(host, t, "14253", true) + 6;
  // The tenth game is decided by a click at (400, 360) in cell 8: the middle column.
  host.Type(t, "2");
  host.Type(t + 1, "1");
  host.Type(t + 2, "5");
  host.Type(t + 3, "3");
  host.Click(t + 4, 400, 360);
  t += 20;
  host.Type(t, "@");
  host.Call(t + 1, [this] {
    EXPECT_EQ(score1, 0);
    EXPECT_TRUE(draws.empty());
  });
  EXPECT_EQ(Play(t + 2), -1);
}

}  // namespace
}  // namespace bke
