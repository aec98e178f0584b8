// Turn, the three kinds of turn and Placing: one move of a game.
#include "computer/computer_move.h"
#include "game/flow.h"
#include "mouse/mouse.h"
#include "platform/keyboard.h"
#include "screens/board.h"
#include "screens/game_screen.h"
#include "screens/status_bar.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace bke {

namespace {

bool IsStopKey(const std::string& key) { return key == "\x1b" || key == "s" || key == "S"; }

// The cell under a click on the board, or 0. The outer test cuts column 3
// at 575, three pixels before the column test would.
int16_t CellAt(int x, int y) {
  int16_t chosen = 0;
  if (Inside(x, y, 223, 50, 576, 407)) {
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) {
        if (119 * c + 104 < x && x < 119 * c + 222 && 119 * r - 69 < y && y < 119 * r + 49) {
          chosen = static_cast<int16_t>(3 * (r - 1) + c);
        }
      }
    }
  }
  return chosen;
}

// The Demo turn: the stop keys are looked for once a move, in the buffer.
FlowPoint DemoTurn() {
  if (IsStopKey(PollKey())) {
    demo = 0;
    PlaySound(5);
    PollKey();  // one more key is dropped
    return FlowPoint::Menu;
  }
  MouseShow();
  MouseShow();
  cell = ComputerMove();
  return FlowPoint::Placing;
}

}  // namespace

FlowPoint TurnPoint() {
  if (demo == 1) WaitInput(1);  // a pause that a key or a click ends early
  ShowTurn(gameType);
  if (gameType == 0 || player == 1) return FlowPoint::HumanTurn;
  return FlowPoint::ComputerTurn;
}

FlowPoint ComputerTurnPoint() {
  MouseShow();
  cell = ComputerMove();
  return FlowPoint::Placing;
}

FlowPoint HumanTurnPoint() {
  if (demo == 1) return DemoTurn();
  MouseShow();
  MouseShow();
  cell = 0;
  for (;;) {
    keyText = "@";
    ReadMouseOrKey(clickX, clickY, keyText);
    if (keyText != "@") {
      const int k = static_cast<unsigned char>(keyText[0]);
      if (k == 27 || k == 115 || k == 83) {
        MouseHide();
        PlaySound(5);
        return FlowPoint::Menu;
      }
      if (k >= 49 && k <= 57) {
        cell = static_cast<int16_t>(k - 48);
        return FlowPoint::Placing;
      }
      clickX = clickY = 0;
      continue;
    }
    cell = CellAt(clickX, clickY);
    if (cell > 0) return FlowPoint::Placing;
    if (Inside(clickX, clickY, 20, 400, 161, 466)) {  // STOP
      MouseHide();
      PlaySound(5);
      return FlowPoint::Menu;
    }
  }
}

FlowPoint PlacingPoint() {
  char& c = board[cell - 1];
  if (c == 0) {
    c = static_cast<char>(player);
    MouseHide();
    PlaySound(5);
    DrawMark(cell, player);
    if (auto end = GameEndTest()) return *end;
    player = static_cast<int16_t>(player == 1 ? 2 : 1);
    return FlowPoint::Turn;
  }
  MouseHide();
  ShowStatus("!! Bezet. Kies een leeg hokje !!", 12);
  PlaySound(6);
  MouseShow();
  WaitInput(1);
  ShowTurn(gameType);
  MouseHide();
  return FlowPoint::HumanTurn;
}

}  // namespace bke
