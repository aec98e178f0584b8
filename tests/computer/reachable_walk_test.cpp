// ComputerMove on every position that can arise in play, for the player to
// move, in and out of the demonstration: the move is an empty cell, the board
// is left as it was, and the move draws exactly the numbers the rules call for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "computer/computer_move.h"
#include "computer/reachable_positions.h"
#include "state/game_state.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace bke {
namespace {

constexpr std::array<std::array<int, 3>, 8> kLines{
    {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7}}};
constexpr std::array<std::array<int, 3>, 8> kForks{
    {{1, 3, 5}, {1, 5, 7}, {5, 7, 9}, {3, 5, 9}, {1, 2, 4}, {2, 3, 6}, {6, 8, 9}, {4, 7, 8}}};

// Cell k of b as the computer sees it: 2 own, 1 opponent, 0 empty.
int At(const std::string& b, int k) { return b[static_cast<std::size_t>(k - 1)]; }

// True when a line holds two marks of `who` and an empty cell.
bool CanComplete(const std::string& b, int who) {
  return std::any_of(kLines.begin(), kLines.end(), [&](const auto& l) {
    int mine = 0;
    int empty = 0;
    for (int k : l) {
      mine += At(b, k) == who;
      empty += At(b, k) == 0;
    }
    return mine == 2 && empty == 1;
  });
}

// True when cell c completes a line of two marks of `who`.
bool Completes(const std::string& b, int c, int who) {
  return std::any_of(kLines.begin(), kLines.end(), [&](const auto& l) {
    if (std::find(l.begin(), l.end(), c) == l.end()) return false;
    return std::all_of(l.begin(), l.end(), [&](int k) { return k == c || At(b, k) == who; });
  });
}

// What a move needs from the random numbers once win and block have failed.
struct Need {
  enum Kind { kNothingMore, kSideDraw, kCellDraws } kind;
  std::vector<int> accepted;  // for cell draws: the cells that end them
};

// The positional rules, as far as they decide the draws (chance above 0).
Need PositionalNeed(const std::string& b) {
  const int marks =
      static_cast<int>(std::count_if(b.begin(), b.end(), [](char c) { return c != 0; }));
  if (marks == 3 && At(b, 5) == 1) {
    if ((At(b, 1) == 2 && At(b, 9) == 1) || (At(b, 1) == 1 && At(b, 9) == 2)) {
      return {Need::kCellDraws, {3, 7}};
    }
    if ((At(b, 3) == 2 && At(b, 7) == 1) || (At(b, 3) == 1 && At(b, 7) == 2)) {
      return {Need::kCellDraws, {1, 9}};
    }
  }
  if (marks == 1 && At(b, 5) == 1) return {Need::kCellDraws, {1, 3, 7, 9}};
  if (marks == 0) return {Need::kNothingMore, {}};
  if (marks == 2 && At(b, 5) == 2) return {Need::kSideDraw, {}};
  for (const auto& f : kForks) {
    int own = 0;
    int empty = 0;
    for (int k : f) {
      own += At(b, k) == 2;
      empty += At(b, k) == 0;
    }
    if (own == 2 && empty == 1) return {Need::kNothingMore, {}};
  }
  if (At(b, 5) == 0) return {Need::kNothingMore, {}};
  return {Need::kCellDraws, {}};  // any empty cell
}

// A script: the chance value, then cell draws of `order` round and round, so
// a run of cell draws ends at the first cell of `order` that it accepts.
std::vector<float> Script(float chance, const std::array<int, 9>& order) {
  std::vector<float> s{chance};
  for (int round = 0; round < 2; ++round) {
    for (int c : order) s.push_back(CellValue(c));
  }
  return s;
}

struct Tally {
  int calls = 0;
  int withoutDraw = 0;
};

void CheckPosition(const Position& p, int16_t isDemo, float chance, const std::array<int, 9>& order,
                   ScriptedRandom& random, Tally& tally) {
  ResetGameState();
  board = p.board;
  player = p.player;
  demo = isDemo;
  std::string view = p.board;  // the board as the computer reasons on it
  if (player == 1 && demo == 1) SwapMarks(view);

  const std::vector<float> script = Script(chance, order);
  random.Load(script);
  int16_t got = 0;
  try {
    got = ComputerMove();
  } catch (const std::logic_error& e) {
    ADD_FAILURE() << e.what();
    return;
  }
  ++tally.calls;
  ASSERT_TRUE(got >= 1 && got <= 9) << got;
  EXPECT_EQ(At(p.board, got), 0) << "cell " << got << " is taken";
  EXPECT_EQ(board, p.board) << "board changed";
  EXPECT_EQ(player, p.player);
  EXPECT_EQ(demo, isDemo);
  EXPECT_EQ(triple.size(), 3u);

  // Win and block come before any draw.
  if (CanComplete(view, 2)) {
    ++tally.withoutDraw;
    EXPECT_EQ(random.Drawn(), 0u);
    EXPECT_TRUE(Completes(view, got, 2)) << "cell " << got << " does not win";
    return;
  }
  if (CanComplete(view, 1)) {
    ++tally.withoutDraw;
    EXPECT_EQ(random.Drawn(), 0u);
    EXPECT_TRUE(Completes(view, got, 1)) << "cell " << got << " does not block";
    return;
  }

  const bool chanceZero = chance == kNoChance;
  const Need need = chanceZero ? Need{Need::kCellDraws, {}} : PositionalNeed(view);
  switch (need.kind) {
    case Need::kNothingMore:
      EXPECT_EQ(random.Drawn(), 1u);
      break;
    case Need::kSideDraw:
      EXPECT_EQ(random.Drawn(), 2u);
      break;
    case Need::kCellDraws: {
      const auto accepts = [&](int c) {
        return need.accepted.empty() ? At(view, c) == 0
                                     : std::find(need.accepted.begin(), need.accepted.end(), c) !=
                                           need.accepted.end();
      };
      const auto first = std::find_if(order.begin(), order.end(), accepts);
      ASSERT_NE(first, order.end());
      EXPECT_EQ(got, *first);
      EXPECT_EQ(random.Drawn(), 2u + static_cast<std::size_t>(first - order.begin()));
      break;
    }
  }
}

TEST(ComputerMoveOnReachablePositions, EmptyCellBoardKeptDrawsAsTheRulesGive) {
  const std::vector<Position> positions = ReachablePositions();
  // Either player may begin: each position of the one game shows up mirrored
  // for the other, and the empty board for both.
  EXPECT_EQ(positions.size(), 2u * 4520u);

  // Two cell orders, the first side draw of one giving 2 and of the other 1.
  const std::array<int, 9> orders[] = {{7, 2, 9, 4, 1, 6, 3, 8, 5}, {3, 8, 1, 6, 9, 4, 7, 2, 5}};
  ScriptedRandom random;
  Tally tally;
  for (const Position& p : positions) {
    for (int16_t isDemo : {int16_t{0}, int16_t{1}}) {
      for (float chance : {kChance, kNoChance}) {
        for (const auto& order : orders) {
          SCOPED_TRACE(::testing::Message()
                       << "player " << p.player << " demo " << isDemo << " chance " << chance
                       << " board " << ::testing::PrintToString(p.board));
          CheckPosition(p, isDemo, chance, order, random, tally);
          if (HasFailure()) return;  // one position is enough to show the fault
        }
      }
    }
  }
  EXPECT_EQ(tally.calls, static_cast<int>(positions.size()) * 8);
  EXPECT_GT(tally.withoutDraw, 0);
}

}  // namespace
}  // namespace bke
