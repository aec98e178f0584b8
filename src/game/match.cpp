// Match start, Score reset, Coin toss and Game start: from the choice of a
// game type to the first turn of each game.
#include "game/flow.h"
#include "mouse/mouse.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "screens/board.h"
#include "screens/coin_toss.h"
#include "screens/game_screen.h"
#include "state/game_state.h"

namespace bke {

FlowPoint MatchStartPoint() {
  MouseHide();
  DrawGameScreen(gameType);
  return FlowPoint::ScoreReset;
}

FlowPoint ScoreResetPoint() {
  if (score1 > 0) scoresDirty = 1;
  if (score2 > 0) scoresDirty = 1;
  score1 = score2 = 0;
  // "Nog een keer ?" keeps the playing screen: this puts its scores back to 0.
  if (scoresDirty == 1) {
    ShowScore(0, 1);
    ShowScore(0, 2);
    scoresDirty = 0;
  }
  triple.assign(3, '\0');
  return FlowPoint::CoinToss;
}

FlowPoint CoinTossPoint() {
  // Player 1 below 0.5, player 2 from 0.5 on. The sum is taken exactly: in
  // single precision the largest draw below 0.5 would round up to 1.5.
  const float r = NextRandom();
  player = static_cast<int16_t>(RoundHalfEven(static_cast<double>(r) + 1));
  CoinToss(player, gameType);
  MouseShow();
  WaitInput(3);
  MouseHide();
  return FlowPoint::GameStart;
}

FlowPoint GameStartPoint() {
  if (auto end = MatchEndTest()) return *end;
  gameOver = 0;
  board.assign(9, '\0');
  DrawBoard(1);
  return FlowPoint::Turn;
}

}  // namespace bke
