// Every position that can arise in play with a move still to make.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bke {

struct Position {
  std::string board;  // codes 0, 1, 2 as in the game state
  int16_t player;     // the player to move
};

// True when one of the eight lines holds three marks of one player.
inline bool HasCompleteLine(const std::string& b) {
  static constexpr std::array<std::array<int, 3>, 8> kLines{
      {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}}};
  for (const auto& l : kLines) {
    if (b[l[0]] != 0 && b[l[0]] == b[l[1]] && b[l[1]] == b[l[2]]) return true;
  }
  return false;
}

// From the empty board, either player beginning, moves alternating, until a
// line is complete or the board is full; each position once.
inline std::vector<Position> ReachablePositions() {
  std::set<std::pair<std::string, int16_t>> seen;
  std::vector<Position> out;
  std::vector<Position> todo{{std::string(9, '\0'), 1}, {std::string(9, '\0'), 2}};
  while (!todo.empty()) {
    Position p = todo.back();
    todo.pop_back();
    if (HasCompleteLine(p.board) || p.board.find('\0') == std::string::npos) continue;
    if (!seen.emplace(p.board, p.player).second) continue;
    out.push_back(p);
    for (std::size_t i = 0; i < 9; ++i) {
      if (p.board[i] != 0) continue;
      Position q{p.board, static_cast<int16_t>(3 - p.player)};
      q.board[i] = static_cast<char>(p.player);
      todo.push_back(q);
    }
  }
  return out;
}

}  // namespace bke
