// The announcement of the player who begins a game.
#pragma once

#include <cstdint>

namespace bke {

// On the plain board: "Kop of Munt" in the status bar, "Het lot bepaalt dat",
// the label of `player` growing in four steps of a little over 0.7 s, each
// closed by sound 1, then "!! Begint !!". A key or a left click skips to the
// last step. The result stays on screen; the drawing colour is left 0.
void CoinToss(int16_t player, int16_t gameType);

}  // namespace bke
