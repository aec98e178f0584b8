// The machine of flow points that ties the screens together. Each flow
// point runs its steps and names the one that follows; nothing of it
// remains but the game state.
#pragma once

#include <optional>

namespace bke {

enum class FlowPoint {
  StartUp,
  Menu,
  GameTypeChoice,
  Help,
  Info,
  MatchStart,
  ScoreReset,
  CoinToss,
  GameStart,
  Turn,
  HumanTurn,  // the Demo turn in demonstration mode
  ComputerTurn,
  Placing,
  PlayAgainQuestion,
  ClosingScreen,
  End,
};

// Runs one flow point and gives the next.
FlowPoint Run(FlowPoint p);

// Runs the flow from Start-up until the program ends.
void RunFlow();

// The flow points, one function each.
FlowPoint StartUpPoint();
FlowPoint MenuPoint();
FlowPoint GameTypeChoicePoint();
FlowPoint MatchStartPoint();
FlowPoint ScoreResetPoint();
FlowPoint CoinTossPoint();
FlowPoint GameStartPoint();
FlowPoint TurnPoint();
FlowPoint HumanTurnPoint();
FlowPoint ComputerTurnPoint();
FlowPoint PlacingPoint();
FlowPoint PlayAgainQuestionPoint();
FlowPoint ClosingScreenPoint();

// The two tests that are run like procedures: empty when the game (or the
// match) goes on, otherwise the flow point to jump to.
std::optional<FlowPoint> GameEndTest();
std::optional<FlowPoint> MatchEndTest();

}  // namespace bke
