/*
 * Drives the program as a state machine: RunFlow hands the point that one step returns to the next
 * call of Run, until End comes up. Steps share no arguments, so what one leaves for another
 * travels in the global game state. The closing screen leaves by an exception instead of naming a
 * successor.
 */
#include "game/flow.h"

#include "game/start_up.h"
#include "help/help.h"
#include "screens/title.h"

namespace bke {

FlowPoint Run(FlowPoint p) {
  switch (p) {
    case FlowPoint::StartUp:
      return StartUpPoint();
    case FlowPoint::Menu:
      return MenuPoint();
    case FlowPoint::GameTypeChoice:
      return GameTypeChoicePoint();
    case FlowPoint::Help:
      // ShowHelp and ShowTitle name no successor, so the way back to the menu is fixed here.
      ShowHelp();
      return FlowPoint::Menu;
    case FlowPoint::Info:
      ShowTitle();
      return FlowPoint::Menu;
    case FlowPoint::MatchStart:
      return MatchStartPoint();
    case FlowPoint::ScoreReset:
      return ScoreResetPoint();
    case FlowPoint::CoinToss:
      return CoinTossPoint();
    case FlowPoint::GameStart:
      return GameStartPoint();
    case FlowPoint::Turn:
      return TurnPoint();
    case FlowPoint::HumanTurn:
      return HumanTurnPoint();
    case FlowPoint::ComputerTurn:
      return ComputerTurnPoint();
    case FlowPoint::Placing:
      return PlacingPoint();
    case FlowPoint::PlayAgainQuestion:
      return PlayAgainQuestionPoint();
    case FlowPoint::ClosingScreen:
      return ClosingScreenPoint();
    case FlowPoint::End:
      break;
  }
  return FlowPoint::End;
}

void RunFlow() {
  // The body is empty because the loop's step expression does the work.
  for (FlowPoint p = FlowPoint::StartUp; p != FlowPoint::End; p = Run(p)) {
  }
}

FlowPoint StartUpPoint() {
  StartUp();
  ShowTitle();
  return FlowPoint::Menu;
}

}  // namespace bke
