// The two closing screens of a match, drawn on the plain board.
#pragma once

#include <string>

namespace bke {

// "!! GAME OVER !!", then `label` + ", U heeft", "Gewonnen" growing through
// scales 1 to 5, then "!! GEFELICITEERD !!".
void ShowMatchWinner(const std::string& label);

// "!! GAME OVER !!", then " Het is ...", "Gelijkspel" growing through scales
// 1 to 4, then "!! Geen winnaar !!".
void ShowMatchDraw();

}  // namespace bke
