#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "computer/computer_move.h"
#include "state/game_state.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace bke {
namespace {

struct MoveCase {
  const char* what;
  const char* board;  // x code 1, o code 2, . empty
  int16_t player;
  int16_t demo;
  std::vector<float> draws;  // every number the move must draw, in order
  int16_t cell;
};

// Each case runs from a fresh game state with exactly its numbers scripted:
// one number more or less than the move draws fails it.
void RunCase(const MoveCase& c) {
  SCOPED_TRACE(c.what);
  ResetGameState();
  board = Board(c.board);
  player = c.player;
  demo = c.demo;
  const std::string before = board;
  ScriptedRandom random(c.draws);
  int16_t got = 0;
  try {
    got = ComputerMove();
  } catch (const std::logic_error& e) {
    ADD_FAILURE() << e.what();
    return;
  }
  EXPECT_EQ(got, c.cell);
  EXPECT_EQ(random.Drawn(), c.draws.size()) << "numbers drawn";
  EXPECT_EQ(board, before) << "board must be as before the call";
  EXPECT_EQ(triple.size(), 3u);
}

TEST(ComputerMove, EdgeCases) {
  const auto c1 = CellValue(1), c2 = CellValue(2), c3 = CellValue(3), c4 = CellValue(4),
             c5 = CellValue(5), c6 = CellValue(6), c7 = CellValue(7), c8 = CellValue(8),
             c9 = CellValue(9);
  // clang-format off
  const MoveCase cases[] = {
      // Win and block draw nothing, so the chance value cannot stop them.
      {"row 1 wins before column 2, diagonal",     "oo.xoxx..", 2, 0, {}, 3},
      {"full row 1 passed, column 1 before row 2", "oxxoo...x", 2, 0, {}, 7},
      {"win in row 2 before block in cell 2",      "x.xo.o...", 2, 0, {}, 5},
      {"block",                                    "xx..o....", 2, 0, {}, 3},
      {"lone own mark in row 1: block row 2",      "o...xx...", 2, 0, {}, 4},

      {"opening in the centre",                    ".........", 2, 0, {kChance}, 5},
      {"empty board, chance 0: random cell",       ".........", 2, 0, {kNoChance, c1}, 1},
      {"centre opening: a corner, others redrawn", "....x....", 2, 0, {kChance, c2, c5, c8, c7}, 7},
      {"centre opening, chance 0: any cell",       "....x....", 2, 0, {kNoChance, c2}, 2},
      {"opponent corner opening: centre",          "x........", 2, 0, {kChance}, 5},
      {"opponent edge opening: centre",            ".x.......", 2, 0, {kChance}, 5},

      {"second move, edge, side 1",                ".x..o....", 2, 0, {kChance, kSide1}, 1},
      {"second move, edge, side 2",                ".x..o....", 2, 0, {kChance, kSide2}, 3},
      {"second move, corner: side drawn, unused",  "x...o....", 2, 0, {kChance, kSide1}, 9},
      {"second move, chance 0: no side draw",      ".x..o....", 2, 0, {kNoChance, c6}, 6},

      {"diagonal 1-5-9, own corner 1: 3 or 7",     "o...x...x", 2, 0, {kChance, c1, c5, c9, c3}, 3},
      {"diagonal 1-5-9, own corner 9: 3 or 7",     "x...x...o", 2, 0, {kChance, c7}, 7},
      {"diagonal 3-5-7, own corner 3: 1 or 9",     "..o.x.x..", 2, 0, {kChance, c3, c9}, 9},
      {"diagonal 3-5-7, own corner 7: 1 or 9",     "..x.x.o..", 2, 0, {kChance, c1}, 1},
      {"opposite opponent corners: random cell",   "x...o...x", 2, 0, {kChance, c1, c9, c5, c4}, 4},

      {"fork 5-7-9 completed, its lines closed",   "xox.o..xo", 2, 0, {kChance}, 7},
      {"fork 1-2-4 taken before the free centre",  ".o.o.x.x.", 2, 0, {kChance}, 1},
      {"fork 5-7-9 found before 3-5-9",            "x...o..xo", 2, 0, {kChance}, 7},
      {"fork 1-5-7 found before 5-7-9",            "..xxo.ox.", 2, 0, {kChance}, 1},
      {"fork 1-3-5 found before 1-5-7",            "ox..o...x", 2, 0, {kChance}, 3},
      {"forks skipped at chance 0",                "xox.o..xo", 2, 0, {kNoChance, c1, c5, c6}, 6},
      {"centre when no other rule applies",        "xo...x..o", 2, 0, {kChance}, 5},
      {"centre taken: random empty cell",          ".x..o..ox", 2, 0, {kChance, c2, c5, c3}, 3},

      // Player 1 in the demonstration reasons with its crosses as own marks.
      {"demo, player 1 wins row 1 before blocking","xx.oo....", 1, 1, {}, 3},
      {"demo, player 2 wins row 2",                "xx.oo....", 2, 1, {}, 6},
      {"demo, player 1 answers a centre circle",   "....o....", 1, 1, {kChance, c4, c9}, 9},
      {"demo, player 1 second move, own centre",   ".o..x....", 1, 1, {kChance, kSide2}, 3},
      {"no demo: player 1 is not mirrored",        "xx.oo....", 1, 0, {}, 6},
  };
  // clang-format on
  for (const MoveCase& c : cases) RunCase(c);
}

// The second move after an own centre, worked out from the board's geometry:
// an edge is answered in a corner beside it, the lower-numbered on side 1
// and the other on side 2; a corner in the opposite corner on either side.
TEST(ComputerMove, SecondMoveAnswersAnEdgeBesideItAndACornerOpposite) {
  auto row = [](int k) { return (k - 1) / 3; };
  auto column = [](int k) { return (k - 1) % 3; };
  for (int16_t opponent : {1, 2, 3, 4, 6, 7, 8, 9}) {
    std::vector<int16_t> replies;  // for side 1, then side 2
    if (opponent % 2 == 1) {
      replies = {static_cast<int16_t>(10 - opponent), static_cast<int16_t>(10 - opponent)};
    } else {
      for (int16_t corner : {1, 3, 7, 9}) {
        if (std::abs(row(corner) - row(opponent)) + std::abs(column(corner) - column(opponent)) ==
            1) {
          replies.push_back(corner);
        }
      }
    }
    std::string text = "....o....";
    text[static_cast<std::size_t>(opponent - 1)] = 'x';
    const std::string name = "opponent in cell " + std::to_string(opponent);
    RunCase({name.c_str(), text.c_str(), 2, 0, {kChance, kSide1}, replies.at(0)});
    RunCase({name.c_str(), text.c_str(), 2, 0, {kChance, kSide2}, replies.at(1)});
  }
}

TEST(ComputerMove, Measures) {
  struct Row {
    std::string cells;
    int16_t sum;
    int16_t marks;
  };
  const Row rows[] = {
      {{2, 2, 0}, 4, 2}, {{2, 1, 1}, 4, 3}, {{1, 0, 1}, 2, 2},       {{0, 2, 0}, 2, 1},
      {{0, 0, 0}, 0, 0}, {{2, 2, 2}, 6, 3}, {{1, 1, 1, 2, 2}, 3, 3},  // only characters 1 to 3
                                                                      // count
  };
  for (const Row& r : rows) {
    EXPECT_EQ(LineSum(r.cells), r.sum);
    EXPECT_EQ(CountMarks(r.cells), r.marks);
  }

  std::string b = Board("xo.ox.o.x");
  std::string& same = SwapMarks(b);
  EXPECT_EQ(&same, &b) << "in place";
  EXPECT_EQ(b, Board("ox.xo.x.o"));
}

}  // namespace
}  // namespace bke
