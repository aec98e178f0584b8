// The game's sound effects: short sweeps of 50 tones on the PC speaker.
#pragma once

#include <cstdint>

namespace bke {

// Plays effect 1 (a rising whistle: each step of the coin toss and of the
// match-end screens), 5 (a steep fall: a choice confirmed, a mark placed) or
// 6 (an exponential rise: a move or page turn refused, the winning line).
// Returns when the last tone has been handed to the speaker, which then
// sounds while the game goes on. Any other number plays nothing.
void PlaySound(int16_t effect);

}  // namespace bke
