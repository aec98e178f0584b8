// The 3 by 3 board on the right of the playing screen and the marks in it.
#pragma once

#include <cstdint>

namespace bke {

// Paints the board square (223,50)-(577,407) light grey with a light blue
// frame, which wipes whatever was on it. With `grid` 1 it adds the four grid
// lines and the cell numbers 1 to 9 (leaving the drawing colour 0); with any
// other value the square stays plain, the canvas of the coin toss and the
// match-end screens.
void DrawBoard(int16_t grid);

// Draws the mark of `player` into `cell` (1 to 9, row by row from the top
// left): a black upright cross for player 1, a black disc for player 2.
void DrawMark(int16_t cell, int16_t player);

}  // namespace bke
