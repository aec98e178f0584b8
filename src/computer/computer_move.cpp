#include "computer/computer_move.h"

#include <array>

#include "platform/random.h"
#include "platform/rounding.h"
#include "state/game_state.h"

namespace bke {

namespace {

// The rules always reason as player 2; for player 1 the board is mirrored
// first, so these codes hold for both sides.
constexpr char kEmpty = 0;
constexpr char kOpponent = 1;
constexpr char kOwn = 2;

using Cells = std::array<int16_t, 3>;

// The eight lines in the order they are searched: when two lines would win
// (or block), the one found first decides.
constexpr std::array<Cells, 8> kLines{
    {{1, 2, 3}, {1, 4, 7}, {4, 5, 6}, {2, 5, 8}, {7, 8, 9}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7}}};

// Fork shapes: two corners with the centre, or a corner with its two edges.
// Holding all three cells threatens two lines at once, as long as those
// lines are still open.
constexpr std::array<Cells, 8> kForks{
    {{1, 3, 5}, {1, 5, 7}, {5, 7, 9}, {3, 5, 9}, {1, 2, 4}, {2, 3, 6}, {6, 8, 9}, {4, 7, 8}}};

// The reply to the opponent's first mark after an own opening in the centre:
// an edge is answered in one of its two corners, a corner in the opposite one.
struct Reply {
  int16_t opponentCell;
  int16_t forSide1;
  int16_t forSide2;
};
constexpr std::array<Reply, 8> kSecondMoves{
    {{2, 1, 3}, {4, 1, 7}, {6, 3, 9}, {8, 7, 9}, {1, 9, 9}, {3, 7, 7}, {7, 3, 3}, {9, 1, 1}}};

char CellCode(int16_t k) { return board[static_cast<std::size_t>(k - 1)]; }

void LoadTriple(const Cells& cells) {
  triple.assign({CellCode(cells[0]), CellCode(cells[1]), CellCode(cells[2])});
}

// The first empty cell of the three, or 0 when all hold a mark.
int16_t FirstEmpty(const Cells& cells) {
  for (int16_t k : cells) {
    if (CellCode(k) == kEmpty) return k;
  }
  return 0;
}

bool IsEmptyCell(int16_t k) { return k >= 1 && k <= 9 && CellCode(k) == kEmpty; }

// A cell number from one random number; 1 and 9 come up half as often as
// the others, because only half an interval rounds to each of them. Here and
// in the other draws the sum is taken exactly, so every boundary lies where
// the rules put it (in single precision a value or two beside a boundary
// would tie and round the other way).
int16_t CellDraw() { return static_cast<int16_t>(RoundHalfEven(8.0 * NextRandom() + 1)); }

// Draws cells until one is accepted; each draw takes a fresh random number.
template <typename Accept>
int16_t DrawCellUntil(Accept accept) {
  int16_t k;
  do {
    k = CellDraw();
  } while (!accept(k));
  return k;
}

// Own corner, opponent centre, opponent corner on the diagonal a, 5, b.
bool OwnCornerFacesOpponent(const Cells& diagonal) {
  LoadTriple(diagonal);
  return triple == std::string{kOwn, kOpponent, kOpponent} ||
         triple == std::string{kOpponent, kOpponent, kOwn};
}

// The search of the move, on a board in which the computer's marks are code 2.
int16_t ChooseCell() {
  // Win: the first line with two own marks and an empty cell. A full line of
  // own, opponent, opponent has the same sum and is passed over.
  for (const Cells& line : kLines) {
    LoadTriple(line);
    if (LineSum(triple) == 4) {
      if (const int16_t k = FirstEmpty(line)) return k;
    }
  }

  // Block: the first line with two opponent marks and an empty cell.
  for (const Cells& line : kLines) {
    LoadTriple(line);
    if (LineSum(triple) == 2 && CountMarks(triple) == 2) return FirstEmpty(line);
  }

  // About one move in ten skips every positional rule, so that the computer
  // can be beaten.
  const bool chance = RoundHalfEven(5.0 * NextRandom()) > 0;
  const int16_t marks =
      static_cast<int16_t>(CountMarks(board.substr(0, 3)) + CountMarks(board.substr(3, 3)) +
                           CountMarks(board.substr(6, 3)));

  if (marks == 3 && chance) {
    if (OwnCornerFacesOpponent({1, 5, 9})) {
      return DrawCellUntil([](int16_t k) { return k == 3 || k == 7; });
    }
    if (OwnCornerFacesOpponent({3, 5, 7})) {
      return DrawCellUntil([](int16_t k) { return k == 1 || k == 9; });
    }
  }

  if (marks == 1 && CellCode(5) == kOpponent && chance) {
    return DrawCellUntil([](int16_t k) { return k == 1 || k == 3 || k == 7 || k == 9; });
  }

  if (marks == 0 && chance) return 5;

  if (marks == 2 && chance && CellCode(5) == kOwn) {
    // Drawn before the table is read, also for a corner, whose reply is fixed.
    const long side = RoundHalfEven(NextRandom() + 1.0);
    for (const Reply& reply : kSecondMoves) {
      if (CellCode(reply.opponentCell) == kOpponent) {
        return side == 1 ? reply.forSide1 : reply.forSide2;
      }
    }
  }

  if (chance) {
    // Whether the lines through the completing cell are still open is not
    // examined.
    for (const Cells& fork : kForks) {
      LoadTriple(fork);
      if (CountMarks(triple) == 2 && LineSum(triple) == 4) return FirstEmpty(fork);
    }
    if (CellCode(5) == kEmpty) return 5;
  }

  return DrawCellUntil(IsEmptyCell);
}

}  // namespace

int16_t ComputerMove() {
  const bool mirrored = player == 1 && demo == 1;
  if (mirrored) SwapMarks(board);
  const int16_t k = ChooseCell();
  if (mirrored) SwapMarks(board);  // back as it was
  return k;
}

}  // namespace bke
