#include "screens/board.h"

#include "font/font.h"
#include "platform/command_line.h"
#include "platform/screen.h"

namespace bke {

void DrawBoard(int16_t grid) {
  FillBox(223, 50, 577, 407, 7);
  DrawBox(223, 50, 577, 407, 9);
  if (grid != 1) return;
  DrawLine(223, 169, 577, 169, 9);
  DrawLine(223, 288, 577, 288, 9);
  DrawLine(342, 50, 342, 407, 9);
  DrawLine(461, 50, 461, 407, 9);
  SetDrawColor(0);
  // Column by column; each number is a blank and the digit, so the digit
  // stands 9 pixels right of the position.
  for (int16_t column = 1; column <= 3; ++column) {
    for (int16_t row = 1; row <= 3; ++row) {
      int16_t x = static_cast<int16_t>(118 * column + 112);
      DrawFontText(NumberText(3 * (row - 1) + column), x, static_cast<int16_t>(118 * row - 56), 1,
                   1, 0);
    }
  }
}

void DrawMark(int16_t cell, int16_t player) {
  const int column = (cell - 1) % 3 + 1;
  const int row = (cell - 1) / 3 + 1;
  // One pixel inside the upper and left line of the cell.
  const float x0 = static_cast<float>(224 + 119 * (column - 1));
  const float y0 = static_cast<float>(51 + 119 * (row - 1));
  if (player == 1) {
    FillBox(x0 + 46, y0 + 10, x0 + 71, y0 + 108, 0);
    FillBox(x0 + 10, y0 + 46, x0 + 108, y0 + 71, 0);
  } else if (player == 2) {
    DrawCircle(x0 + 59, y0 + 59, 49, 0);
    FloodFill(x0 + 59, y0 + 59, 0, 0);
  }
}

}  // namespace bke
