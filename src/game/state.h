// The module-wide game state. It includes nothing of the project, so that the
// screens and the computer opponent can read `board`, `player` and `demo`.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

// Cell k (1 to 9, row by row from the top left) is board[k - 1]:
// code 0 empty, code 1 a cross of player 1, code 2 a circle of player 2.
inline std::string board(9, '\0');
inline int16_t player = 1;    // whose turn: 1 or 2
inline int16_t gameType = 0;  // 0 two persons, 1 a person against the computer
inline int16_t score1 = 0;
inline int16_t score2 = 0;
inline int16_t demo = 0;  // 1 while the computer plays both sides
inline int16_t gameOver = 0;
inline int16_t boardFull = 0;
inline int16_t cell = 0;  // the cell chosen for the current move; 0 while none is
inline int16_t clickX = 0;
inline int16_t clickY = 0;
inline std::string keyText = "@";  // "@" after a wait means: a click at (clickX, clickY)
inline std::string message;
inline std::string triple(3, '\0');  // the three cells of one line under test
inline int16_t scoresDirty = 0;

// Puts every item back to its value at program start (for tests).
inline void ResetGameState() {
  board.assign(9, '\0');
  player = 1;
  gameType = 0;
  score1 = score2 = 0;
  demo = gameOver = boardFull = cell = 0;
  clickX = clickY = 0;
  keyText = "@";
  message.clear();
  triple.assign(3, '\0');
  scoresDirty = 0;
}

}  // namespace bke
