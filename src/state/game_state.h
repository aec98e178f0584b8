// The module-wide game state. It includes nothing of the project and lies
// below every folder that reads it: the screens and the computer opponent
// read `board`, `player` and `demo`, the game flow reads and writes it all.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

// Every item with its value at program start, written once here.
struct GameState {
  // Cell k (1 to 9, row by row from the top left) is board[k - 1]:
  // code 0 empty, code 1 a cross of player 1, code 2 a circle of player 2.
  std::string board = std::string(9, '\0');
  int16_t player = 1;    // whose turn: 1 or 2
  int16_t gameType = 0;  // 0 two persons, 1 a person against the computer
  int16_t score1 = 0;
  int16_t score2 = 0;
  int16_t demo = 0;  // 1 while the computer plays both sides
  int16_t gameOver = 0;
  int16_t boardFull = 0;
  int16_t cell = 0;  // the cell chosen for the current move; 0 while none is
  int16_t clickX = 0;
  int16_t clickY = 0;
  std::string keyText = "@";  // "@" after a wait means: a click at (clickX, clickY)
  std::string message;
  std::string triple = std::string(3, '\0');  // the three cells of one line under test
  int16_t scoresDirty = 0;
};

// The one game state, and its items under their designed names.
inline GameState gameState;
inline std::string& board = gameState.board;
inline int16_t& player = gameState.player;
inline int16_t& gameType = gameState.gameType;
inline int16_t& score1 = gameState.score1;
inline int16_t& score2 = gameState.score2;
inline int16_t& demo = gameState.demo;
inline int16_t& gameOver = gameState.gameOver;
inline int16_t& boardFull = gameState.boardFull;
inline int16_t& cell = gameState.cell;
inline int16_t& clickX = gameState.clickX;
inline int16_t& clickY = gameState.clickY;
inline std::string& keyText = gameState.keyText;
inline std::string& message = gameState.message;
inline std::string& triple = gameState.triple;
inline int16_t& scoresDirty = gameState.scoresDirty;

// Puts every item back to its value at program start (for tests).
inline void ResetGameState() { gameState = GameState{}; }

}  // namespace bke
