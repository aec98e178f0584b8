/*
 * Checks the drawing operations of the graphics screen by calling them and then reading the
 * emulated machine's pixel memory, palette and drawing colour back. The tests share the global
 * `machine`, which the fixture resets before each one, so no test depends on what another drew.
 * Parameterised cases give real-valued coordinates next to the whole pixels they must reach, which
 * pins down rounding and clipping. Later tests cover the palette, rejected arguments, and the
 * dirty rectangles and version number through which the host learns what changed.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "support/fixtures.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

// Valid pixels run from 0 to W - 1 and from 0 to H - 1. Many cases below write 640 and 480 out as
// the first coordinates off the screen, so they have to change together with these sizes.
constexpr int W = GraphicsScreen::kWidth;
constexpr int H = GraphicsScreen::kHeight;

class ScreenTest : public ScriptedMachine {
 protected:
  void SetUp() override {
    // The base has to go first: it resets the machine, which would undo a graphics screen set up
    // before it.
    ScriptedMachine::SetUp();
    SetGraphicsScreen();
  }
};

// Turns the outcome of a call into a string, so that a test can compare it in one expectation.
// Only PlatformError is caught; another exception leaves the function and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PlatformError& e) {
    return e.message;
  }
  return "no error";
}

// ---------------------------------------------------------------------------
// Filled boxes: both corners included, either order, clipped, halves to even.

struct BoxCase {
  const char* name;
  float x1, y1, x2, y2;
  Box covered;  // all -1: nothing drawn
  // GoogleTest prints the parameter of a failing case with this operator, so the report shows the
  // case's name.
  friend std::ostream& operator<<(std::ostream& os, const BoxCase& c) { return os << c.name; }
};

// ScreenTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class FillBoxTest : public ScreenTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FillBoxTest, CoversExactlyItsRectangle) {
  const BoxCase& c = GetParam();
  FillBox(c.x1, c.y1, c.x2, c.y2, 4);
  EXPECT_EQ(BoundsOf(4), c.covered);
  // Corners are inclusive, hence the + 1 on both sides: ClippedTopLeft covers {0, 0, 3, 2}, which
  // is 4 * 3 = 12 pixels. A negative x1 stands for an empty box and must not enter the product.
  const int expected =
      c.covered.x1 < 0 ? 0 : (c.covered.x2 - c.covered.x1 + 1) * (c.covered.y2 - c.covered.y1 + 1);
  EXPECT_EQ(CountColour(4), expected);  // solid: the bounds are all filled
}

// HalvesToEven takes 10.5 to 10, 11.5 and 12.5 to 12, and 13.5 to 14, which leaves a box of 3 by 3
// pixels. In MinusHalfIsZero both -0.5 and 0.5 round to 0, so one pixel at the origin is drawn and
// nothing is clipped. A box entirely outside must draw nothing, not a strip along the nearest
// edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillBoxTest,
    ::testing::Values(BoxCase{"TopBand", 0, 0, 640, 35, {0, 0, 639, 35}},
                      BoxCase{"CornersReversed", 300, 200, 100, 100, {100, 100, 300, 200}},
                      BoxCase{"CornersCrossed", 300, 100, 100, 200, {100, 100, 300, 200}},
                      BoxCase{"OnePixel", 5, 7, 5, 7, {5, 7, 5, 7}},
                      BoxCase{"WholeScreen", 0, 0, 640, 480, {0, 0, 639, 479}},
                      BoxCase{"ClippedTopLeft", -10, -10, 3, 2, {0, 0, 3, 2}},
                      BoxCase{"ClippedBottomRight", 630, 470, 700, 500, {630, 470, 639, 479}},
                      BoxCase{"AllLeftOfScreen", -5, -5, -1, -1, {}},
                      BoxCase{"AllRightOfScreen", 640, 0, 700, 10, {}},
                      BoxCase{"AllBelowScreen", 0, 480, 10, 490, {}},
                      BoxCase{"HalvesToEven", 10.5f, 11.5f, 12.5f, 13.5f, {10, 12, 12, 14}},
                      BoxCase{"MinusHalfIsZero", -0.5f, -0.5f, 0.5f, 0.5f, {0, 0, 0, 0}},
                      BoxCase{"NearestInteger", 2.4f, 2.6f, 7.49f, 7.51f, {2, 3, 7, 8}}));

TEST_F(ScreenTest, FillBoxWithoutColourUsesTheDrawingColour) {
  SetDrawColor(9);
  FillBox(1, 1, 2, 2);
  EXPECT_EQ(BoundsOf(9), (Box{1, 1, 2, 2}));
}

// ---------------------------------------------------------------------------
// Box outlines.

TEST_F(ScreenTest, BoxOutlineIsTheSameInEitherCornerOrder) {
  DrawBox(100, 100, 300, 200, 5);
  // This copy is the reference for the other corner orders. The screen is cleared before each of
  // them, since pixels left from the previous outline would hide missing ones.
  const auto forward = machine.screen.pixels;
  ClearScreen();
  DrawBox(300, 200, 100, 100, 5);
  EXPECT_EQ(machine.screen.pixels, forward);
  ClearScreen();
  DrawBox(100, 200, 300, 100, 5);
  EXPECT_EQ(machine.screen.pixels, forward);
}

TEST_F(ScreenTest, BoxOutlineHasBothRowsAndBothColumnsAndAnEmptyInside) {
  DrawBox(100, 100, 300, 200, 5);
  // Each row has 201 pixels and each column 101, ends included. The four corners belong to both a
  // row and a column, so they are taken off once: 402 + 202 - 4 = 600.
  EXPECT_EQ(CountColour(5), 2 * 201 + 2 * 101 - 4);
  for (int x = 100; x <= 300; ++x) {
    EXPECT_EQ(PixelAt(x, 100), 5) << x;
    EXPECT_EQ(PixelAt(x, 200), 5) << x;
  }
  for (int y = 100; y <= 200; ++y) {
    EXPECT_EQ(PixelAt(100, y), 5) << y;
    EXPECT_EQ(PixelAt(300, y), 5) << y;
  }
  EXPECT_EQ(PixelAt(101, 101), 0);
  EXPECT_EQ(PixelAt(299, 199), 0);
}

TEST_F(ScreenTest, BoxOutlineIsClippedToTheScreen) {
  DrawBox(-10, -10, 20, 20, 5);  // only the row and the column at 20 lie on screen
  // Row 20 shows x = 0 to 20 and column 20 shows y = 0 to 20, 21 pixels each. They share the
  // corner (20, 20), so 41 remain. The sides at -10 must be dropped, not moved to the screen's
  // edge, which is why (0, 0) stays blank.
  EXPECT_EQ(CountColour(5), 21 + 21 - 1);
  EXPECT_EQ(BoundsOf(5), (Box{0, 0, 20, 20}));
  EXPECT_EQ(PixelAt(0, 20), 5);
  EXPECT_EQ(PixelAt(20, 0), 5);
  EXPECT_EQ(PixelAt(0, 0), 0);
}

TEST_F(ScreenTest, DegenerateBoxIsALine) {
  DrawBox(10, 50, 20, 50, 5);
  // Top and bottom fall on the same row, so x = 10 to 20 gives 11 pixels.
  EXPECT_EQ(CountColour(5), 11);
  EXPECT_EQ(BoundsOf(5), (Box{10, 50, 20, 50}));
}

// ---------------------------------------------------------------------------
// Pixels and rounding.

struct RoundCase {
  float v;
  int pixel;
  friend std::ostream& operator<<(std::ostream& os, const RoundCase& c) {
    return os << c.v << " to " << c.pixel;
  }
};

class PixelRoundingTest : public ScreenTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(PixelRoundingTest, HalvesGoToTheEvenNeighbour) {
  const RoundCase& c = GetParam();
  SetDrawColor(12);
  // The same value serves as x and y, so it has to round to less than 480. 479.4 gives 479, the
  // last row.
  PlotPixel(c.v, c.v);
  EXPECT_EQ(CountColour(12), 1);
  EXPECT_EQ(PixelAt(c.pixel, c.pixel), 12);
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelRoundingTest,
                         ::testing::Values(RoundCase{10.5f, 10}, RoundCase{11.5f, 12},
                                           RoundCase{0.5f, 0}, RoundCase{1.5f, 2},
                                           RoundCase{10.49f, 10}, RoundCase{10.51f, 11},
                                           RoundCase{-0.5f, 0}, RoundCase{478.5f, 478},
                                           RoundCase{479.4f, 479}));

TEST_F(ScreenTest, PixelOffTheScreenIsClippedWithoutError) {
  SetDrawColor(12);
  // The fractional points are off the screen only after rounding: 639.5 becomes 640, 479.5 becomes
  // 480 and -1.5 becomes -2.
  for (auto [x, y] : std::vector<std::pair<float, float>>{
           {-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-1.5f, 3}, {639.5f, 3}, {3, 479.5f}}) {
    PlotPixel(x, y);
  }
  EXPECT_EQ(CountColour(12), 0);
}

// ---------------------------------------------------------------------------
// Lines: both end points, every pixel of a straight one, one pixel per step.

struct LineCase {
  const char* name;
  float x1, y1, x2, y2;
  friend std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.name; }
};

class LineTest : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, RunsFromEndPointToEndPointOnePixelAStep) {
  const LineCase& c = GetParam();
  DrawLine(c.x1, c.y1, c.x2, c.y2, 3);
  // The expected end points are rounded with lrint, which in the default rounding mode sends
  // halves to the even neighbour. FractionalEnds thus runs from (10, 12) to (20, 12) and holds 11
  // pixels.
  const long ax = std::lrint(c.x1), ay = std::lrint(c.y1), bx = std::lrint(c.x2),
             by = std::lrint(c.y2);
  EXPECT_EQ(PixelAt(ax, ay), 3);
  EXPECT_EQ(PixelAt(bx, by), 3);
  const long dx = std::labs(bx - ax), dy = std::labs(by - ay);
  // The longer axis sets the number of pixels. Slanted spans 190 columns and 53 rows, so 191
  // pixels; Steep spans 20 columns and 390 rows, so 391.
  EXPECT_EQ(CountColour(3), std::max(dx, dy) + 1);
  EXPECT_EQ(BoundsOf(3), (Box{int(std::min(ax, bx)), int(std::min(ay, by)), int(std::max(ax, bx)),
                              int(std::max(ay, by))}));
  // Along the longer axis every step holds exactly one pixel.
  const bool across = dx >= dy;
  // For each step along the longer axis the loop scans the whole extent of the shorter one and
  // counts the line's pixels. A count of 0 would be a gap and 2 a thickened step. Both coordinates
  // start from their minimum, so the direction in which the line was drawn does not matter.
  for (long i = 0; i <= std::max(dx, dy); ++i) {
    int n = 0;
    for (long j = 0; j <= std::min(dx, dy); ++j) {
      const long x = across ? std::min(ax, bx) + i : std::min(ax, bx) + j;
      const long y = across ? std::min(ay, by) + j : std::min(ay, by) + i;
      n += PixelAt(x, y) == 3;
    }
    EXPECT_EQ(n, 1) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    ::testing::Values(LineCase{"Horizontal", 10, 10, 100, 10}, LineCase{"Vertical", 7, 300, 7, 20},
                      LineCase{"Diagonal", 0, 0, 50, 50}, LineCase{"Slanted", 10, 20, 200, 73},
                      LineCase{"SlantedBackwards", 200, 73, 10, 20},
                      LineCase{"Steep", 300, 10, 320, 400}, LineCase{"OnePoint", 9, 9, 9, 9},
                      LineCase{"FractionalEnds", 10.5f, 11.5f, 20.5f, 11.5f}));

TEST_F(ScreenTest, LineIsClippedToTheScreen) {
  DrawLine(-50, -50, 50, 50, 3);
  // Of the 101 steps from -50 to 50, those from 0 to 50 lie on the screen. The next line keeps x =
  // 600 to 639, 40 pixels, and the last one lies wholly left of the screen.
  EXPECT_EQ(CountColour(3), 51);
  EXPECT_EQ(BoundsOf(3), (Box{0, 0, 50, 50}));
  ClearScreen();
  DrawLine(600, 240, 700, 240, 3);
  EXPECT_EQ(CountColour(3), 40);
  ClearScreen();
  DrawLine(-10, -10, -10, 700, 3);
  EXPECT_EQ(CountColour(3), 0);
}

TEST_F(ScreenTest, LineWithoutColourUsesTheDrawingColour) {
  SetDrawColor(2);
  DrawLine(0, 0, 3, 0);
  EXPECT_EQ(CountColour(2), 4);
}

// ---------------------------------------------------------------------------
// Circles: through the four axis points, square pixels, clipped.

struct CircleCase {
  const char* name;
  float x, y, radius;
  int r;  // the radius in whole pixels
  friend std::ostream& operator<<(std::ostream& os, const CircleCase& c) { return os << c.name; }
};

class CircleTest : public ScreenTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, PassesThroughItsAxisPointsAndStaysOnItsRadius) {
  const CircleCase& c = GetParam();
  DrawCircle(c.x, c.y, c.radius, 6);
  // The radius comes from the case instead of being rounded here, so that the expected value is
  // stated independently: 2.5 must act as 2 and 3.5 as 4.
  const int cx = std::lrint(c.x), cy = std::lrint(c.y), r = c.r;
  EXPECT_EQ(PixelAt(cx + r, cy), 6);
  EXPECT_EQ(PixelAt(cx - r, cy), 6);
  EXPECT_EQ(PixelAt(cx, cy + r), 6);
  EXPECT_EQ(PixelAt(cx, cy - r), 6);
  EXPECT_EQ(BoundsOf(6), (Box{cx - r, cy - r, cx + r, cy + r}));
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // Each pixel found must lie less than one pixel from the ideal circle. PixelAt does not
      // check its arguments, so the circles of this suite have to lie wholly on the screen for the
      // mirrored reads below to stay in range.
      if (PixelAt(x, y) != 6) continue;
      EXPECT_LT(std::abs(std::hypot(x - cx, y - cy) - r), 1.0) << x << "," << y;
      // The same radius across and down: the outline is symmetric.
      EXPECT_EQ(PixelAt(2 * cx - x, y), 6);
      EXPECT_EQ(PixelAt(x, 2 * cy - y), 6);
      // Swapping the horizontal and vertical offsets mirrors the pixel in the diagonal. Together
      // with the two mirrorings above this covers all eight octants.
      EXPECT_EQ(PixelAt(cx + (y - cy), cy + (x - cx)), 6);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CircleTest,
                         ::testing::Values(CircleCase{"Large", 320, 240, 100, 100},
                                           CircleCase{"RadiusOne", 100, 100, 1, 1},
                                           CircleCase{"RadiusZero", 50, 60, 0, 0},
                                           CircleCase{"RadiusHalvesToEven", 200, 200, 2.5f, 2},
                                           CircleCase{"RadiusRounded", 200, 200, 3.5f, 4},
                                           CircleCase{"CentreRounded", 10.5f, 11.5f, 5, 5}));

TEST_F(ScreenTest, CircleIsClippedToTheScreen) {
  DrawCircle(10, 10, 30, 6);
  // The rightmost and lowest points, 10 + 30 = 40, are on the screen, while the leftmost and
  // topmost would be at -20. The arc must still reach column 0 and row 0, where the screen cuts
  // it.
  EXPECT_EQ(PixelAt(40, 10), 6);
  EXPECT_EQ(PixelAt(10, 40), 6);
  EXPECT_EQ(BoundsOf(6).x1, 0);
  EXPECT_EQ(BoundsOf(6).y1, 0);
  ClearScreen();
  DrawCircle(-100, -100, 20, 6);
  EXPECT_EQ(CountColour(6), 0);
}

TEST_F(ScreenTest, CircleWithoutColourUsesTheDrawingColour) {
  SetDrawColor(11);
  DrawCircle(100, 100, 10);
  EXPECT_EQ(PixelAt(110, 100), 11);
}

// ---------------------------------------------------------------------------
// Flood fill.

TEST_F(ScreenTest, FloodFillInsideACircleOfThePaintColourBlackensOnlyTheInside) {
  FillBox(0, 0, 640, 480, 7);
  DrawCircle(320, 240, 50, 0);
  // Without a fourth argument the paint colour is also the border, so the circle in colour 0 stops
  // the fill.
  FloodFill(320, 240, 0);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const double d = std::hypot(x - 320, y - 240);
      // Pixels between 49 and 51 from the centre are left unchecked, because the outline itself is
      // there and its exact shape is the concern of the circle tests. The bounds afterwards, 320 ±
      // 50 and 240 ± 50, show that nothing leaked out.
      if (d < 49) {
        ASSERT_EQ(PixelAt(x, y), 0) << x << "," << y;
      }
      if (d > 51) {
        ASSERT_EQ(PixelAt(x, y), 7) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(BoundsOf(0), (Box{270, 190, 370, 290}));
}

TEST_F(ScreenTest, FloodFillPaintsOverOtherColoursUpToTheBorder) {
  DrawBox(10, 10, 60, 40, 4);
  FillBox(20, 20, 25, 25, 9);  // an island of another colour
  FloodFill(30, 15, 2, 4);
  // Between the sides lie columns 11 to 59 and rows 11 to 39, so 49 * 29 = 1421 pixels. The island
  // is included, because only the border colour stops the fill.
  EXPECT_EQ(CountColour(2), 49 * 29);
  EXPECT_EQ(CountColour(4), 2 * 51 + 2 * 31 - 4);
  EXPECT_EQ(CountColour(9), 0);
  EXPECT_EQ(PixelAt(5, 5), 0);
  EXPECT_EQ(PixelAt(61, 20), 0);
}

TEST_F(ScreenTest, FloodFillDoesNotSlipThroughADiagonalBorder) {
  // The line holds the pixels with x + y = 10. A fill that also stepped diagonally would pass
  // between them, so spreading has to go through the four direct neighbours only. The rows above
  // the line hold 10 + 9 + ... + 1 = 55 pixels, and (6, 5) is just beyond it.
  DrawLine(0, 10, 10, 0, 4);  // touches only at corners from pixel to pixel
  FloodFill(0, 0, 2, 4);
  EXPECT_EQ(CountColour(2), 55);  // the pixels with x + y below 10
  EXPECT_EQ(PixelAt(6, 5), 0);
}

TEST_F(ScreenTest, FloodFillFollowsAWindingPath) {
  // A box divided by walls that leave a gap alternately at the bottom and the
  // top: the region is one long serpentine.
  DrawBox(0, 0, 110, 110, 4);
  // Odd walls cover rows 1 to 99 and leave rows 100 to 109 open; even walls cover rows 11 to 109
  // and leave rows 1 to 10 open. Ten walls make eleven corridors, which the fill must follow from
  // x = 5 to x = 105.
  for (int k = 1; k <= 10; ++k) {
    if (k % 2) {
      DrawLine(10 * k, 1, 10 * k, 99, 4);
    } else {
      DrawLine(10 * k, 11, 10 * k, 109, 4);
    }
  }
  // The inside of the box is 109 by 109 pixels and each of the ten walls takes 99 of them: 11881 -
  // 990 = 10891.
  const int inside = 109 * 109 - 10 * 99;
  FloodFill(5, 5, 2, 4);
  EXPECT_EQ(CountColour(2), inside);
  EXPECT_EQ(PixelAt(105, 5), 2);  // the far end of the path
}

TEST_F(ScreenTest, FloodFillOfAnEmptyScreenReachesEveryEdge) {
  // Colour 1 is nowhere on the screen, so only the screen's edges bound the fill. It starts in the
  // last corner and has to work back to the first.
  FloodFill(639, 479, 5, 1);
  EXPECT_EQ(CountColour(5), W * H);
}

TEST_F(ScreenTest, FloodFillDoesNothingFromTheBorderColourOrOffTheScreen) {
  FillBox(0, 0, 640, 480, 7);
  DrawBox(100, 100, 200, 200, 4);
  const auto before = machine.screen.pixels;
  FloodFill(100, 150, 2, 4);  // on the border
  FloodFill(150, 150, 7);     // the start pixel is the paint colour, which is the border
  // The last two points are off the screen only after rounding: -0.6 becomes -1 and 639.5 becomes
  // 640.
  for (auto [x, y] : std::vector<std::pair<float, float>>{
           {-1, 150}, {640, 150}, {150, -1}, {150, 480}, {-0.6f, 10}, {639.5f, 10}}) {
    FloodFill(x, y, 2, 4);
  }
  EXPECT_EQ(machine.screen.pixels, before);
}

// ---------------------------------------------------------------------------
// Palette, drawing colour and the graphics screen.

struct Rgb6 {
  int r, g, b;
};

TEST_F(ScreenTest, DefaultPaletteIsTheStandardSixteenColours) {
  const Rgb6 expected[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) {
    const Rgb6& c = expected[i];
    // Red is in the lowest byte, then green, then blue. Entry 6, {42, 21, 0}, is 42 + 256 * 21 =
    // 5418.
    EXPECT_EQ(machine.screen.palette[i], c.r + 256 * c.g + 65536 * c.b) << "entry " << i;
  }
}

TEST_F(ScreenTest, PaletteValueCodesRedGreenBlue) {
  // 1966143 is 30 * 65536 + 63: blue 30, green 0, red 63.
  SetPaletteEntry(13, 1966143);
  EXPECT_EQ(machine.screen.palette[13], 1966143);
  const int32_t v = machine.screen.palette[13];
  EXPECT_EQ(v & 0xFF, 63);
  EXPECT_EQ((v >> 8) & 0xFF, 0);
  EXPECT_EQ((v >> 16) & 0xFF, 30);
  // Shown with 6-bit components widened to 8 bits: 63 is full intensity.
  const Rgb rgb = PaletteRgb(v);
  EXPECT_EQ(rgb.r, 255);
  EXPECT_EQ(rgb.g, 0);
  // Multiplying by 4 would give 120 here and only 252 for 63, so the widening has to spread 0 to
  // 63 over the full 0 to 255.
  EXPECT_EQ(rgb.b, 121);
  EXPECT_EQ(PaletteRgb(21).r, 85);
  EXPECT_EQ(PaletteRgb(42).r, 170);
}

TEST_F(ScreenTest, PaletteAcceptsEveryEntryAndFullComponents) {
  for (int entry = 0; entry < 16; ++entry) {
    SetPaletteEntry(entry, 63 + 256 * 63 + 65536 * 63);
    EXPECT_EQ(machine.screen.palette[entry], 0x3F3F3F);
  }
  SetPaletteEntry(0, 0);
  EXPECT_EQ(machine.screen.palette[0], 0);
}

struct IllegalCase {
  const char* name;
  // The call is wrapped so that it runs inside the test body, where ErrorOf can catch its
  // exception. Calling it directly in the parameter list would throw while the cases are being
  // built.
  std::function<void()> call;
  friend std::ostream& operator<<(std::ostream& os, const IllegalCase& c) { return os << c.name; }
};

class IllegalFunctionCallTest : public ScreenTest,
                                public ::testing::WithParamInterface<IllegalCase> {};

TEST_P(IllegalFunctionCallTest, IsReportedAndChangesNothing) {
  // Copies from before the call: an illegal argument has to be rejected before anything is stored
  // or drawn.
  const auto palette = machine.screen.palette;
  const auto pixels = machine.screen.pixels;
  EXPECT_EQ(ErrorOf(GetParam().call), "Illegal function call");
  EXPECT_EQ(machine.screen.palette, palette);
  EXPECT_EQ(machine.screen.pixels, pixels);
}

// Each component is tried at 64, one above its maximum, in its own byte. 1 << 24 sets a bit above
// the blue byte with all three components zero. The radius -0.25 would round to 0, a legal radius,
// so the sign has to be tested before rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, IllegalFunctionCallTest,
    ::testing::Values(IllegalCase{"EntryBelowZero", [] { SetPaletteEntry(-1, 0); }},
                      IllegalCase{"EntryAbove15", [] { SetPaletteEntry(16, 0); }},
                      IllegalCase{"Red64", [] { SetPaletteEntry(1, 64); }},
                      IllegalCase{"Green64", [] { SetPaletteEntry(1, 64 * 256); }},
                      IllegalCase{"Blue64", [] { SetPaletteEntry(1, 64 * 65536); }},
                      IllegalCase{"AboveBlue", [] { SetPaletteEntry(1, 1 << 24); }},
                      IllegalCase{"NegativeValue", [] { SetPaletteEntry(1, -1); }},
                      IllegalCase{"NegativeRadius", [] { DrawCircle(100, 100, -1, 4); }},
                      IllegalCase{"SmallNegativeRadius", [] { DrawCircle(100, 100, -0.25f); }}));

TEST_F(ScreenTest, SetGraphicsScreenRestoresEveryDefault) {
  // Everything is first moved away from its default; otherwise the expectations would hold even if
  // SetGraphicsScreen left it alone.
  SetDrawColor(3);
  SetPaletteEntry(6, 0x3F);
  FillBox(0, 0, 100, 100, 9);
  machine.textMode = true;
  SetGraphicsScreen();
  EXPECT_FALSE(machine.textMode);
  EXPECT_EQ(CountColour(0), W * H);
  EXPECT_EQ(machine.screen.palette, kDefaultPalette);
  EXPECT_EQ(machine.drawColour, 15);
  PlotPixel(1, 1);
  EXPECT_EQ(PixelAt(1, 1), 15);
}

TEST_F(ScreenTest, ClearScreenBlanksThePixelsAndKeepsPaletteAndColour) {
  SetDrawColor(3);
  SetPaletteEntry(6, 0x3F);
  FillBox(0, 0, 100, 100, 9);
  // The cursor is moved directly, so that its return to row 1 is visible: clearing the graphics
  // screen also sends the text cursor home.
  machine.text.row = 5;
  ClearScreen();
  EXPECT_EQ(CountColour(0), W * H);
  EXPECT_EQ(machine.screen.palette[6], 0x3F);
  EXPECT_EQ(machine.drawColour, 3);
  EXPECT_EQ(machine.text.row, 1);
  EXPECT_EQ(machine.text.column, 1);
}

// Whatever a drawing operation changes lies within what it marks for the
// host, and what it marks stays near what it changed.
TEST_F(ScreenTest, EveryChangedPixelIsMarkedForTheHost) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    // A ScreenRect ends one past its last pixel, unlike the inclusive corners of the drawing
    // calls. PlotPixel(7, 9) therefore marks {7, 9, 8, 10}.
    ScreenRect marked;  // the bounds of what is marked
  };
  // The circle drawn before each case spans 280 to 320, so the fill inside it covers 281 to 319
  // and its mark ends at 320. A palette change alters no pixel value but may change how any pixel
  // looks, so the whole screen is marked.
  const Case cases[] = {
      {"PlotPixel", [] { PlotPixel(7, 9); }, {7, 9, 8, 10}},
      {"PlotPixel off the screen", [] { PlotPixel(-1, 9); }, {}},
      {"FillBox", [] { FillBox(30, 20, 10, 5, 2); }, {10, 5, 31, 21}},
      {"FillBox clipped", [] { FillBox(600, 470, 700, 500, 2); }, {600, 470, 640, 480}},
      {"DrawBox", [] { DrawBox(10, 10, 50, 40, 2); }, {10, 10, 51, 41}},
      {"DrawLine", [] { DrawLine(50, 5, 10, 25, 2); }, {10, 5, 51, 26}},
      {"DrawCircle", [] { DrawCircle(100, 100, 20, 2); }, {80, 80, 121, 121}},
      {"DrawCircle over the edge", [] { DrawCircle(5, 5, 20, 2); }, {0, 0, 26, 26}},
      // Filled inside the circle of colour 3 drawn before the case.
      {"FloodFill", [] { FloodFill(300, 300, 4, 3); }, {281, 281, 320, 320}},
      {"SetPaletteEntry", [] { SetPaletteEntry(2, 5); }, {0, 0, W, H}},
      {"ClearScreen", [] { ClearScreen(); }, {0, 0, W, H}},
      {"SetGraphicsScreen", [] { SetGraphicsScreen(); }, {0, 0, W, H}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same picture in colours 1 and 3, so that clearing really changes
    // pixels. The preparation marks rectangles too, so the list must be emptied after it and
    // directly before the call under test.
    SetGraphicsScreen();
    FillBox(0, 0, W, H, 1);
    DrawCircle(300, 300, 20, 3);
    const auto before = machine.screen.pixels;
    const uint32_t version = machine.screen.version;
    machine.screen.dirty.Clear();
    c.draw();
    // The version has to move in every case, even for the pixel off the screen that marks nothing.
    EXPECT_NE(machine.screen.version, version);
    // Starts inside out, so that the first rectangle replaces all four sides. With no rectangle it
    // would stay that way, hence the reset to {} below.
    ScreenRect bounds{W, H, 0, 0};
    for (const ScreenRect& r : machine.screen.dirty) {
      bounds = {std::min(bounds.x0, r.x0), std::min(bounds.y0, r.y0), std::max(bounds.x1, r.x1),
                std::max(bounds.y1, r.y1)};
    }
    if (machine.screen.dirty.Empty()) bounds = {};
    EXPECT_EQ(bounds, c.marked);
    // Looks into the single rectangles and not into their common bounds: two rectangles far apart
    // may leave a changed pixel between them uncovered.
    auto marked = [&](int x, int y) {
      for (const ScreenRect& r : machine.screen.dirty) {
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
      }
      return false;
    };
    // Failures are counted and reported once per case, since a check per pixel could print up to
    // 307200 messages.
    int unmarked = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        if (machine.screen.pixels[y * W + x] != before[y * W + x] && !marked(x, y)) ++unmarked;
      }
    }
    EXPECT_EQ(unmarked, 0);
  }
}

TEST_F(ScreenTest, TheTextScreenMarksTheWholePicture) {
  // The set-up has already marked areas; they are dropped so that the single full-screen rectangle
  // can come from SetTextScreen alone.
  machine.screen.dirty.Clear();
  SetTextScreen();
  EXPECT_EQ(std::vector<ScreenRect>(machine.screen.dirty.begin(), machine.screen.dirty.end()),
            (std::vector<ScreenRect>{{0, 0, W, H}}));
}

}  // namespace
}  // namespace bke
