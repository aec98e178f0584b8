// The Game-end test with its winning-line bars, the Match-end test and the
// Play-again question.
#include "font/font.h"
#include "game/flow.h"
#include "mouse/key_to_point.h"
#include "mouse/mouse.h"
#include "platform/screen.h"
#include "screens/board.h"
#include "screens/game_screen.h"
#include "screens/match_end.h"
#include "screens/status_bar.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace bke {

namespace {

// Gathers the three cells in `triple` and compares them with the mover's mark.
bool Complete(int a, int b, int c) {
  triple[0] = board[a - 1];
  triple[1] = board[b - 1];
  triple[2] = board[c - 1];
  return triple == std::string(3, static_cast<char>(player));
}

// The bar over a row or a column, (x1, y1)-(x2, y2), grows from its left or
// top end in steps of 20 pixels, each with a sound, before it is painted whole.
void StraightBar(int x1, int y1, int x2, int y2, bool down) {
  gameOver = 1;
  MouseHide();
  for (int k = 1; k <= 344; k += 20) {
    if (down) {
      FillBox(x1, y1, x2, y1 + k, 4);
    } else {
      FillBox(x1, y1, x1 + k, y2, 4);
    }
    PlaySound(6);
  }
  FillBox(x1, y1, x2, y2, 4);
  MouseShow();
}

// A diagonal band painted by short two-pixel strokes that rise 15 pixels to
// the right, moved one pixel down and across at a time. `mirror` draws the
// rising diagonal, from the top right.
void DiagonalBar(bool mirror) {
  gameOver = 1;
  MouseHide();
  auto strokes = [mirror](int k, int count) {
    for (int j = 1; j <= count; ++j) {
      const int t = j + k;
      if (mirror) {
        DrawLine(573 - t, 69 + t, 558 - t, 54 + t, 4);
        DrawLine(572 - t, 69 + t, 557 - t, 54 + t, 4);
      } else {
        DrawLine(227 + t, 69 + t, 242 + t, 54 + t, 4);
        DrawLine(228 + t, 69 + t, 243 + t, 54 + t, 4);
      }
    }
  };
  for (int k = 1; k <= 314; k += 20) {
    strokes(k, 20);
    PlaySound(6);
  }
  strokes(320, 10);
  MouseShow();
}

}  // namespace

std::optional<FlowPoint> GameEndTest() {
  for (int r = 1; r <= 3; ++r) {
    if (Complete(3 * r - 2, 3 * r - 1, 3 * r)) {
      StraightBar(228, 119 * r - 19, 572, 119 * r - 1, false);  // row r
    }
    if (Complete(r, r + 3, r + 6)) {
      StraightBar(119 * r + 154, 55, 119 * r + 172, 403, true);  // column r
    }
  }
  if (Complete(1, 5, 9)) DiagonalBar(false);
  if (Complete(3, 5, 7)) DiagonalBar(true);

  boardFull = 1;
  for (char c : board) {
    if (c == 0) {
      boardFull = 0;
      break;
    }
  }

  if (gameOver == 1) {  // a win counts before a full board
    if (player == 1) {
      score1 = static_cast<int16_t>(score1 + 30);
      MouseHide();
      ShowScore(score1, 1);
    } else {
      score2 = static_cast<int16_t>(score2 + 30);
      MouseHide();
      ShowScore(score2, 2);
    }
    message = "!! " + PlayerLabel(player, gameType) + " heeft gewonnen !!";
    ShowStatus(message, 10);
    MouseShow();
    WaitInput(3);
    MouseHide();
    return FlowPoint::GameStart;  // the winner, still `player`, begins the next game
  }
  if (boardFull == 1) {
    score1 = static_cast<int16_t>(score1 + 10);
    score2 = static_cast<int16_t>(score2 + 10);
    MouseHide();
    ShowScore(score1, 1);
    ShowScore(score2, 2);
    ShowStatus("!!! Gelijkspel !!!", 10);
    MouseShow();
    WaitInput(3);
    MouseHide();
    if (auto end = MatchEndTest()) return end;
    return FlowPoint::CoinToss;
  }
  return std::nullopt;
}

std::optional<FlowPoint> MatchEndTest() {
  if (score1 == score2 && score1 >= 300) {
    DrawBoard(0);
    ShowMatchDraw();
    return FlowPoint::PlayAgainQuestion;
  }
  if (score1 >= 300) {
    player = 1;
  } else if (score2 >= 300) {
    player = 2;
  } else {
    return std::nullopt;
  }
  DrawBoard(0);
  message = PlayerLabel(player, gameType);
  ShowMatchWinner(message);
  return FlowPoint::PlayAgainQuestion;
}

FlowPoint PlayAgainQuestionPoint() {
  if (demo == 0) {
    FillBox(240, 340, 560, 390, 4);
    DrawBox(240, 340, 560, 390, 14);
    SetDrawColor(15);
    DrawTextAt("Nog een keer ?", 285, 352, 1, 2);
    SetDrawColor(6);
    DrawTextAt("N", 285, 352, 1, 2);
  }
  if (demo == 1) MouseShow();
  MouseShow();
  MouseShow();
  for (;;) {
    keyText = "@";
    ReadMouseOrKey(clickX, clickY, keyText);
    KeyToPoint(
        keyText, clickX, clickY,
        {{"n", 300, 380}, {"N", 300, 380}, {"\x1b", 100, 450}, {"s", 100, 450}, {"S", 100, 450}});
    if (Inside(clickX, clickY, 20, 400, 161, 466)) {  // STOP
      demo = 0;
      MouseHide();
      PlaySound(5);
      return FlowPoint::Menu;
    }
    if (Inside(clickX, clickY, 240, 340, 560, 390) && demo == 0) {
      MouseHide();
      PlaySound(5);
      return FlowPoint::ScoreReset;  // the same game type, on the same playing screen
    }
  }
}

}  // namespace bke
