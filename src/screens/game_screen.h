// The playing screen: board, two player panels with scores, the STOP button
// and the game's name; and the texts that name a player.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

// Draws the whole playing screen for a match of `type` (0 two persons,
// 1 a person against the computer), with both scores at "000". The status
// bar is left to the first message. Leaves the drawing colour 14.
void DrawGameScreen(int16_t type);

// Rewrites the score in the panel of player `side` (1 upper, 2 lower): at least
// three digits, padded with "0" in front. Leaves the drawing colour 0.
void ShowScore(int16_t score, int16_t side);

// The label of player `side` (1 or 2) in a match of `type`: "SPELER - 1" and
// "SPELER - 2" between two persons, "SPELER" and "COMPUTER" against the
// computer; the empty text for any other combination.
std::string PlayerLabel(int16_t side, int16_t type);

// Puts the label of the current player, in a match of `type`, into the
// status bar, in white.
void ShowTurn(int16_t type);

}  // namespace bke
