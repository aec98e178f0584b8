// The computer opponent: the choice of the computer's next move, and the
// measures of three cells it reasons with.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

// Chooses the cell (1 to 9, always an empty one) for the mark of `player`.
// It wins when it can, else blocks; otherwise it draws a chance value and,
// unless that is 0, follows the positional rules; what they leave open it
// fills with a random empty cell. Reads board, player and demo, overwrites
// triple, and leaves board as it found it: in demonstration mode it plays
// player 1 by reasoning on a mirrored board for the length of the call.
// board must have an empty cell; on a full board the random cell is drawn
// for ever (the turn loop ends a game before its board is full).
int16_t ComputerMove();

// Exchanges codes 1 and 2 in every cell of b, in place, and returns b.
std::string& SwapMarks(std::string& b);

// The sum of the codes of characters 1 to 3 of t.
int16_t LineSum(const std::string& t);

// How many of characters 1 to 3 of t hold a mark (a code above 0).
int16_t CountMarks(const std::string& t);

}  // namespace bke
