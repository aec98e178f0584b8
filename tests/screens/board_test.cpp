/*
 * Draws the board and its marks into the emulated screen memory and checks the result pixel by
 * pixel: numbers and grid first, then crosses and discs. The expected pictures are Scratch images
 * built in the test or a copy of the screen taken earlier, and a golden picture covers the full
 * set of marks. DrawBoard has to come before DrawMark, because it wipes the marks already there.
 */
#include "screens/board.h"

#include "platform/screen.h"
#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

using Board = ScriptedTest;

struct NumberCase {
  int16_t cell;
  int16_t x, y;
  friend std::ostream& operator<<(std::ostream& o, const NumberCase& c) { return o << c.cell; }
};

class CellNumber : public ScriptedTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(CellNumber, StandsInTheTopLeftOfItsCellWithABlankInFront) {
  const NumberCase& c = GetParam();
  DrawBoard(1);
  EXPECT_TRUE(ShowsText(" " + std::to_string(c.cell), c.x, c.y, 1, 0, 7));
}

// Numbers step by 118 while the grid lines at 342 and 461 lie 119 apart, so the gap to the cell's
// left edge shrinks: 230 - 224 = 6, 348 - 343 = 5, 466 - 462 = 4.
INSTANTIATE_TEST_SUITE_P(Cells, CellNumber,
                         ::testing::Values(NumberCase{1, 230, 62}, NumberCase{2, 348, 62},
                                           NumberCase{3, 466, 62}, NumberCase{4, 230, 180},
                                           NumberCase{5, 348, 180}, NumberCase{6, 466, 180},
                                           NumberCase{7, 230, 298}, NumberCase{8, 348, 298},
                                           NumberCase{9, 466, 298}));

TEST_F(Board, WithGridHasFourBlueLinesAndLeavesDrawingColourBlack) {
  DrawBoard(1);
  EXPECT_TRUE(AllColour({223, 169, 577, 169}, 9));
  EXPECT_TRUE(AllColour({223, 288, 577, 288}, 9));
  EXPECT_TRUE(AllColour({342, 50, 342, 407}, 9));
  EXPECT_TRUE(AllColour({461, 50, 461, 407}, 9));
  EXPECT_EQ(machine.drawColour, 0);
}

TEST_F(Board, WithoutGridIsAPlainGreySquareInALightBlueFrame) {
  DrawBoard(1);
  DrawMark(5, 1);
  // A colour other than the 0 that DrawBoard(1) leaves behind, so the last check shows that
  // DrawBoard(0) keeps the drawing colour it finds.
  SetDrawColor(12);
  DrawBoard(0);
  EXPECT_TRUE(AllColour({224, 51, 576, 406}, 7));
  // The fill stops one pixel short of the region on each side, so the ring left in 9 is the frame.
  EXPECT_TRUE(SameRegion(Scratch(9).Fill({224, 51, 576, 406}, 7), {223, 50, 577, 407}));
  EXPECT_TRUE(AllColour({222, 49, 578, 49}, 0));  // nothing outside the square
  EXPECT_EQ(machine.drawColour, 12);
}

TEST_F(Board, RedrawnWithGridForgetsEveryMarkAndTheWinningBar) {
  DrawBoard(1);
  const Scratch fresh = Scratch::OfScreen();
  for (int16_t cell = 1; cell <= 9; ++cell) DrawMark(cell, static_cast<int16_t>(cell % 2 + 1));
  FillBox(230, 100, 570, 120, 4);  // a red bar through the top row
  DrawBoard(1);
  EXPECT_TRUE(SameRegion(fresh, {0, 0, 639, 479}));
}

// The black pixels of a cell's interior, leaving out its number.
Box BlackBounds(Box cell, Box number, long& count) {
  // An inside-out box: the first black pixel replaces all four sides, and a cell without any
  // leaves it as it is, with count 0.
  Box b{640, 480, -1, -1};
  count = 0;
  for (int y = cell.y1; y <= cell.y2; ++y) {
    for (int x = cell.x1; x <= cell.x2; ++x) {
      if (x >= number.x1 && x <= number.x2 && y >= number.y1 && y <= number.y2) continue;
      if (machine.screen.pixels[y * 640 + x] != 0) continue;
      ++count;
      b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    }
  }
  return b;
}

TEST_F(Board, CrossInCellNineIsTwoBarsFrom472_299To570_397) {
  DrawBoard(1);
  DrawMark(9, 1);
  long count = 0;
  const Box b = BlackBounds({462, 289, 576, 406}, TextBox(" 9", 466, 298, 1), count);
  EXPECT_EQ(b.x1, 472);
  EXPECT_EQ(b.y1, 299);
  EXPECT_EQ(b.x2, 570);
  EXPECT_EQ(b.y2, 397);
  EXPECT_TRUE(AllColour({508, 299, 533, 397}, 0));  // upright bar, 26 wide
  EXPECT_TRUE(AllColour({472, 335, 570, 360}, 0));  // crossbar, 26 high
  // Each bar is 26 by 99 pixels and the 26 by 26 crossing counts once: 5148 - 676 = 4472. The
  // number's box ends at row 314, above the crossbar, and left of the upright, so leaving it out
  // loses no pixel of the cross.
  EXPECT_EQ(count, 2 * 26 * 99 - 26 * 26);          // nothing else is black
  EXPECT_TRUE(ShowsText(" 9", 466, 298, 1, 0, 7));  // the number stays visible
}

TEST_F(Board, DiscInCellOneSpans234To332And61To159) {
  DrawBoard(1);
  DrawMark(1, 2);
  long count = 0;
  const Box b = BlackBounds({224, 51, 341, 168}, TextBox(" 1", 230, 62, 1), count);
  EXPECT_EQ(b.x1, 234);
  EXPECT_EQ(b.y1, 61);
  EXPECT_EQ(b.x2, 332);
  EXPECT_EQ(b.y2, 159);
  // Solid: every pixel well inside the circle is black, none well outside
  // but the number's.
  const Box number = TextBox(" 1", 230, 62, 1);
  for (int y = 51; y <= 168; ++y) {
    for (int x = 224; x <= 341; ++x) {
      if (x >= number.x1 && x <= number.x2 && y >= number.y1 && y <= number.y2) continue;
      // The centre (283, 110) is the middle of 234 to 332 and of 61 to 159, with radius 49.
      // Squared distances from 2305 to 2499 are left unchecked, so the rounding of the edge is
      // free.
      const int d2 = (x - 283) * (x - 283) + (y - 110) * (y - 110);
      const int px = machine.screen.pixels[y * 640 + x];
      if (d2 <= 48 * 48) {
        ASSERT_EQ(px, 0) << x << "," << y;
      }
      if (d2 >= 50 * 50) {
        ASSERT_NE(px, 0) << x << "," << y;
      }
    }
  }
  // The number stays clear: the disc's edge only grazes the empty bottom
  // right corner of the number's box, below the digit.
  EXPECT_TRUE(SameRegion(Scratch(7).Text(" 1", 230, 62, 1, 0), {230, 62, 247, 74}));
}

TEST_F(Board, MarksKeepClearOfTheGridLines) {
  DrawBoard(1);
  for (int16_t cell = 1; cell <= 9; ++cell) DrawMark(cell, static_cast<int16_t>(cell % 2 + 1));
  EXPECT_TRUE(AllColour({224, 169, 576, 169}, 9));
  EXPECT_TRUE(AllColour({224, 288, 576, 288}, 9));
  EXPECT_TRUE(AllColour({342, 51, 342, 406}, 9));
  EXPECT_TRUE(AllColour({461, 51, 461, 406}, 9));
  ExpectGolden("board_marks");
}

}  // namespace
}  // namespace bke
