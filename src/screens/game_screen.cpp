/*
 * Paints the playing screen once, then rewrites scores and turn text in place. DrawGameScreen
 * fills the full screen first, so it must run before score or turn text that is meant to stay.
 * ShowTurn reads the shared `player`, which must be set beforehand.
 */
#include "screens/game_screen.h"

#include "font/font.h"
#include "platform/command_line.h"
#include "platform/screen.h"
#include "screens/board.h"
#include "screens/status_bar.h"
#include "state/game_state.h"

namespace bke {

void DrawGameScreen(int16_t type) {
  FillBox(0, 0, 640, 480, 13);
  DrawBoard(1);
  SetDrawColor(15);
  DrawBox(20, 50, 161, 200);
  DrawTextAt(type == 0 ? "SPELER-1" : "SPELER", 24, 52, 1, 2);
  DrawBox(20, 230, 161, 380);
  DrawTextAt(type == 0 ? "SPELER-2" : "COMPUTER", 24, 232, 1, 2);
  FillBox(20, 400, 161, 466, 4);
  DrawBox(20, 400, 161, 466, 14);
  DrawTextAt("STOP", 42, 414, 1, 3);
  // The hot key of the button: its first letter again, in the hot-key red.
  SetDrawColor(6);
  DrawTextAt("S", 42, 414, 1, 3);
  SetDrawColor(1);
  DrawTextAt("SCORE:", 66, 130, 1, 1);
  DrawTextAt("SCORE:", 66, 310, 1, 1);
  ShowScore(0, 1);
  ShowScore(0, 2);
  // ShowScore leaves colour 0, so the name's colour is set after both calls.
  SetDrawColor(14);
  DrawTextAt("Boter, Kaas en Eieren", 223, 428, 1, 2);
}

void ShowScore(int16_t score, int16_t side) {
  // The digits without the sign (or blank) that NumberText puts in front.
  std::string digits = NumberText(score).substr(1);
  // 7 becomes 007, while 1234 keeps its four digits.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  // Gives 149 for side 1 and 329 for side 2, 19 pixels below the top of that panel's SCORE: text.
  const int16_t top = static_cast<int16_t>(180 * side - 31);
  FillBox(67, top, 150, top + 25, 13);
  SetDrawColor(0);
  DrawTextAt(digits, 68, static_cast<int16_t>(top + 1), 1, 2);
}

std::string PlayerLabel(int16_t side, int16_t type) {
  if (type == 0) {
    if (side == 1) return "SPELER - 1";
    if (side == 2) return "SPELER - 2";
  } else if (type == 1) {
    if (side == 1) return "SPELER";
    if (side == 2) return "COMPUTER";
  }
  return "";
}

void ShowTurn(int16_t type) { ShowStatus(PlayerLabel(player, type), 15); }

}  // namespace bke
