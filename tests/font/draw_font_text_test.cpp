/*
 * Checks how text is drawn from the glyph table: the bit order of a row byte, the pixels a lit bit
 * covers at each scale, how far x moves per character, and what empty entries and the screen edge
 * do. The drawing tests put the glyphs they need into the shared table, call DrawFontText with an
 * x that the call moves on, and read the screen back by pixel, bounds or colour count. Tests that
 * look for colour 15 choose no colour, so they rest on 15 being in force after SetUp.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "font/font.h"
#include "platform/screen.h"
#include "support/fixtures.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

// Glyph fixtures: 16 row bytes each.
std::string Glyph(std::initializer_list<int> rows) {
  // Rows not given stay zero, so a short list describes the top of the glyph. The list may hold at
  // most 16 rows, the length of g.
  std::string g(16, '\0');
  int r = 0;
  for (int row : rows) g[r++] = static_cast<char>(row);
  return g;
}
const std::string kFull(16, '\xFF');
// The top bit of a row byte is its leftmost column, so 0x80 in the first row lights the upper left
// corner alone.
const std::string kTopLeft = Glyph({0x80});
const std::string kDash = Glyph({0, 0, 0, 0, 0, 0, 0, 0xFF});  // row 8 lit across

class DrawFontTextTest : public ScriptedMachine {
 protected:
  void SetUp() override {
    ScriptedMachine::SetUp();
    SetGraphicsScreen();
    // The table is global and outlives a test, so entries left by an earlier one would be drawn
    // here.
    glyphs.fill({});
  }
  void TearDown() override { glyphs.fill({}); }
};

struct BitsCase {
  // An int, so that the stream operator below prints a number in the test's messages; a uint8_t
  // would print as a character.
  int byte;
  const char* bits;
  friend std::ostream& operator<<(std::ostream& os, const BitsCase& c) { return os << c.byte; }
};

class ByteToBitsTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(ByteToBitsTest, GivesTheMostSignificantBitFirst) {
  EXPECT_EQ(ByteToBits(static_cast<uint8_t>(GetParam().byte)), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteToBitsTest,
                         ::testing::Values(BitsCase{0, "00000000"}, BitsCase{1, "00000001"},
                                           BitsCase{128, "10000000"}, BitsCase{255, "11111111"},
                                           BitsCase{0xA5, "10100101"}, BitsCase{0x3C, "00111100"},
                                           BitsCase{0x81, "10000001"}));

TEST_F(DrawFontTextTest, ScaleOneLightsPixelXPlusColumnYPlusRow) {
  // A glyph whose every row lights a different column: row r lights column r
  // (rows 1 to 8), and rows 9 to 16 light columns 1 and 8.
  std::string g(16, '\0');
  // Row 1 gets 0x80 and row 8 gets 0x01, a diagonal that would show rows and columns swapped or
  // mirrored once rows 9 to 16 are added.
  for (int r = 1; r <= 8; ++r) g[r - 1] = static_cast<char>(0x80 >> (r - 1));
  for (int r = 9; r <= 16; ++r) g[r - 1] = static_cast<char>(0x81);
  glyphs['g'] = g;
  SetDrawColor(14);
  int16_t x = 100;
  DrawFontText("g", x, 50, 1, 1, 0);
  std::vector<std::pair<int, int>> lit;
  // The scan goes row by row and left to right, and the vectors are compared in order, so the
  // expected list must be built in the same order.
  for (int y = 0; y < 480; ++y)
    for (int xx = 0; xx < 640; ++xx)
      if (PixelAt(xx, y) == 14) lit.emplace_back(xx - 100, y - 50);
  std::vector<std::pair<int, int>> expected;  // (c, r) in the order of the scan above
  for (int r = 1; r <= 8; ++r) expected.emplace_back(r, r);
  for (int r = 9; r <= 16; ++r) {
    expected.emplace_back(1, r);
    expected.emplace_back(8, r);
  }
  EXPECT_EQ(lit, expected);
  EXPECT_EQ(x, 109);
}

TEST_F(DrawFontTextTest, ScaleOneTopLeftBitIsThePixelOneRightAndOneDown) {
  glyphs['.'] = kTopLeft;
  int16_t x = 10;
  DrawFontText(".", x, 20, 1, 1, 0);
  EXPECT_EQ(CountColour(15), 1);
  EXPECT_EQ(PixelAt(11, 21), 15);
}

// At scale 2 a bit becomes a box with both edges included: column 1 runs from 2 * 0 to 2 * 1, so x
// 10 to 12 is three pixels. Column 2 starts again at 12, on the shared edge.
TEST_F(DrawFontTextTest, ScaleTwoTopLeftBitIsABoxOfThreeByThree) {
  glyphs['.'] = kTopLeft;
  int16_t x = 10;
  DrawFontText(".", x, 20, 1, 2, 0);
  EXPECT_EQ(BoundsOf(15), (Box{10, 20, 12, 22}));
  EXPECT_EQ(CountColour(15), 9);
}

TEST_F(DrawFontTextTest, FullGlyphAtScaleTwoIs17WideAnd33High) {
  glyphs['#'] = kFull;
  int16_t x = 10;
  DrawFontText("#", x, 20, 1, 2, 0);
  EXPECT_EQ(BoundsOf(15), (Box{10, 20, 26, 52}));
  EXPECT_EQ(CountColour(15), 17 * 33);
}

struct CoverCase {
  const char* name;
  float scale;
  Box covered;  // of a full glyph drawn at (0, 0)
  friend std::ostream& operator<<(std::ostream& os, const CoverCase& c) { return os << c.name; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class FullGlyphCoverTest : public DrawFontTextTest,
                           public ::testing::WithParamInterface<CoverCase> {};

TEST_P(FullGlyphCoverTest, CoversXToXPlus8SAndYToYPlus16S) {
  glyphs['#'] = kFull;
  int16_t x = 0;
  DrawFontText("#", x, 0, 1, GetParam().scale, 0);
  EXPECT_EQ(BoundsOf(15), GetParam().covered);
  const Box& b = GetParam().covered;
  EXPECT_EQ(CountColour(15), (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1));  // no gap inside
}

// Scale 1 is the odd one out: it lights one pixel per bit, starting at 1, while the other scales
// fill boxes starting at 0. At 1.5 the last edges are 8 * 1.5 = 12 and 16 * 1.5 = 24.
INSTANTIATE_TEST_SUITE_P(Cases, FullGlyphCoverTest,
                         ::testing::Values(CoverCase{"Scale1", 1, {1, 1, 8, 16}},
                                           CoverCase{"Scale2", 2, {0, 0, 16, 32}},
                                           CoverCase{"Scale3", 3, {0, 0, 24, 48}},
                                           CoverCase{"Scale10", 10, {0, 0, 80, 160}},
                                           CoverCase{"Scale1Half", 1.5f, {0, 0, 12, 24}},
                                           CoverCase{"ScaleHalf", 0.5f, {0, 0, 4, 8}}));

struct FractionCase {
  int column;  // 1..8
  int from, to;
  friend std::ostream& operator<<(std::ostream& os, const FractionCase& c) {
    return os << "column " << c.column;
  }
};

class FractionalScaleTest : public DrawFontTextTest,
                            public ::testing::WithParamInterface<FractionCase> {};

// A half goes to the even neighbour: 1.5 becomes 2 but 4.5 becomes 4, so column 3 covers 3 to 4
// and column 4 covers 4 to 6. Only row 1 is lit, with edges 0 and 1.5, hence the bottom at 2.
TEST_P(FractionalScaleTest, BoxEdgesRoundHalfToEven) {
  // At scale 1.5 the edges of column c lie at 1.5 c - 1.5 and 1.5 c.
  glyphs['.'] = Glyph({0x80 >> (GetParam().column - 1)});
  int16_t x = 0;
  DrawFontText(".", x, 0, 1, 1.5f, 0);
  EXPECT_EQ(BoundsOf(15), (Box{GetParam().from, 0, GetParam().to, 2}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FractionalScaleTest,
                         ::testing::Values(FractionCase{1, 0, 2},   // 0 .. 1.5
                                           FractionCase{2, 2, 3},   // 1.5 .. 3
                                           FractionCase{3, 3, 4},   // 3 .. 4.5
                                           FractionCase{4, 4, 6},   // 4.5 .. 6
                                           FractionCase{5, 6, 8},   // 6 .. 7.5
                                           FractionCase{6, 8, 9},   // 7.5 .. 9
                                           FractionCase{7, 9, 10},  // 9 .. 10.5
                                           FractionCase{8, 10, 12}));

struct AdvanceCase {
  float scale;
  int16_t spacing;
  int16_t advance;
  friend std::ostream& operator<<(std::ostream& os, const AdvanceCase& c) {
    return os << "scale " << c.scale << " spacing " << c.spacing;
  }
};

class AdvanceTest : public DrawFontTextTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(AdvanceTest, EveryCharacterAdvancesByEightScalesPlusSpacingRounded) {
  int16_t x = 100;
  DrawFontText("a", x, 0, GetParam().spacing, GetParam().scale, 0);
  EXPECT_EQ(x, 100 + GetParam().advance);
  // Three times the single advance holds for the half cases because x starts even: with 10.5 it
  // goes 110, 120, 130, and with 11.5 it goes 112, 124, 136. An odd start could round the other
  // way.
  x = 100;
  DrawFontText("abc", x, 0, GetParam().spacing, GetParam().scale, 0);
  EXPECT_EQ(x, 100 + 3 * GetParam().advance);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvanceTest,
                         ::testing::Values(AdvanceCase{1, 1, 9}, AdvanceCase{2, 1, 17},
                                           AdvanceCase{3, 1, 25}, AdvanceCase{4, 1, 33},
                                           AdvanceCase{5, 1, 41}, AdvanceCase{10, 1, 81},
                                           AdvanceCase{1, -1, 7}, AdvanceCase{1, 0, 8},
                                           AdvanceCase{1.5f, 1, 13},
                                           AdvanceCase{1.3125f, 0, 10},    // 10.5 goes to 10
                                           AdvanceCase{1.4375f, 0, 12}));  // 11.5 goes to 12

// The two starts rule out different mistakes. From 0, adding both advances before rounding would
// give 17, not 16. From 1, rounding the advance by itself to 8 would give 17, not 18.
TEST_F(DrawFontTextTest, AdvanceIsRoundedAfterEveryCharacter) {
  // 8 x 1.0625 = 8.5: each character rounds on its own, from the x it starts at.
  int16_t x = 0;
  DrawFontText("aa", x, 0, 0, 1.0625f, 0);
  EXPECT_EQ(x, 16);  // 8.5 goes to 8, then 16.5 to 16
  x = 1;
  DrawFontText("aa", x, 0, 0, 1.0625f, 0);
  EXPECT_EQ(x, 18);  // 9.5 goes to 10, then 18.5 to 18
}

TEST_F(DrawFontTextTest, SpacingMinusOneJoinsARowOfDashesIntoOneLine) {
  glyphs['-'] = kDash;
  int16_t x = 0;
  DrawFontText("-----", x, 0, -1, 1, 0);
  // Each dash advances by 8 - 1 = 7 but lights 8 pixels, so neighbours share one: the first covers
  // 1 to 8, the second 8 to 15, and the fifth, starting at 28, ends at 36.
  EXPECT_EQ(x, 35);
  EXPECT_EQ(BoundsOf(15), (Box{1, 8, 36, 8}));
  EXPECT_EQ(CountColour(15), 36);  // no gap anywhere
  // With spacing 1 the dashes are apart.
  ClearScreen();
  x = 0;
  DrawFontText("--", x, 0, 1, 1, 0);
  // The second dash starts at x 9 and scale 1 lights from one pixel further right, which leaves 9
  // dark.
  EXPECT_EQ(PixelAt(9, 8), 0);
  EXPECT_EQ(PixelAt(10, 8), 15);
}

TEST_F(DrawFontTextTest, MenuAtScaleTenEndsAt494) {
  for (char c : std::string("MENU")) glyphs[static_cast<unsigned char>(c)] = kFull;
  int16_t x = 170;
  const int16_t y = 40;
  DrawFontText("MENU", x, y, 1, 10, 0);
  EXPECT_EQ(x, 494);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(BoundsOf(15), (Box{170, 40, 493, 200}));
  // These are the starts of the four letters, 81 apart. The bounds above show only the outer
  // edges, so the corners of each letter are checked too.
  for (int left : {170, 251, 332, 413}) {
    EXPECT_EQ(PixelAt(left, 40), 15) << left;
    EXPECT_EQ(PixelAt(left + 80, 200), 15) << left;
  }
}

TEST_F(DrawFontTextTest, SpelenAtScaleTwoCovers105To206And235To267) {
  for (char c : std::string("SPELN")) glyphs[static_cast<unsigned char>(c)] = kFull;
  int16_t x = 105;
  DrawFontText("SPELEN", x, 235, 1, 2, 0);
  EXPECT_EQ(BoundsOf(15), (Box{105, 235, 206, 267}));
  EXPECT_EQ(x, 105 + 6 * 17);
  // Each character is 17 pixels wide and the next starts 17 pixels on: they meet.
  EXPECT_EQ(PixelAt(121, 250), 15);
  EXPECT_EQ(PixelAt(122, 250), 15);
  EXPECT_EQ(PixelAt(121 + 17, 250), 15);
}

TEST_F(DrawFontTextTest, EmptyTextDrawsNothingAndLeavesXUnchanged) {
  glyphs['a'] = kFull;
  int16_t x = 77;
  DrawFontText("", x, 10, 1, 2, 0);
  EXPECT_EQ(x, 77);
  EXPECT_EQ(CountColour(0), 640 * 480);
}

TEST_F(DrawFontTextTest, EmptyGlyphDrawsNothingButStillAdvances) {
  glyphs['a'] = kFull;  // 'b' stays empty
  int16_t x = 0;
  DrawFontText("bab", x, 0, 1, 1, 0);
  EXPECT_EQ(x, 27);
  EXPECT_EQ(BoundsOf(15), (Box{10, 1, 17, 16}));
}

TEST_F(DrawFontTextTest, WithoutAFontNothingIsDrawnAndXAdvancesTheFullWidth) {
  // What a missing font file leaves: entry 0 of zeros, the rest empty.
  glyphs[0] = std::string(16, '\0');
  int16_t x = 10;
  // The explicit length keeps the NUL in the string, so that entry 0, sixteen zeros, is drawn as a
  // seventh character beside the six empty entries.
  DrawFontText(std::string("SPELEN\0", 7), x, 10, 1, 2, 0);
  EXPECT_EQ(x, 10 + 7 * 17);
  EXPECT_EQ(CountColour(0), 640 * 480);
}

TEST_F(DrawFontTextTest, OnlyLitPixelsChangeAndTheDrawingColourStays) {
  FillBox(0, 0, 100, 100, 4);
  glyphs['x'] = Glyph({0x81, 0x42, 0x24, 0x18});
  SetDrawColor(14);
  int16_t x = 10;
  DrawFontText("x", x, 10, 1, 1, 10);  // mode 10 draws as mode 0
  EXPECT_EQ(CountColour(14), 8);
  EXPECT_EQ(CountColour(4), 101 * 101 - 8);
  EXPECT_EQ(PixelAt(11, 11), 14);
  EXPECT_EQ(PixelAt(12, 11), 4);
  EXPECT_EQ(machine.drawColour, 14);
}

TEST_F(DrawFontTextTest, ModeHasNoEffect) {
  glyphs['x'] = Glyph({0x81, 0x42, 0x24, 0x18, 0xFF});
  int16_t x = 10;
  DrawFontText("xx", x, 10, 1, 3, 0);
  const auto mode0 = machine.screen.pixels;
  // Without this the second call could draw nothing at all and the screens would still be equal.
  ClearScreen();
  int16_t x10 = 10;
  DrawFontText("xx", x10, 10, 1, 3, 10);
  EXPECT_EQ(machine.screen.pixels, mode0);
  EXPECT_EQ(x10, x);
}

TEST_F(DrawFontTextTest, TextRunningOffTheScreenIsClipped) {
  glyphs['#'] = kFull;
  int16_t x = 630;
  DrawFontText("###", x, 470, 1, 2, 0);
  EXPECT_EQ(x, 630 + 3 * 17);
  // The characters start at 630, 647 and 664, so only part of the first is on the screen, yet x
  // still moves on for all three.
  EXPECT_EQ(BoundsOf(15), (Box{630, 470, 639, 479}));
  x = -20;
  ClearScreen();
  DrawFontText("#", x, -20, 1, 1, 0);
  // The glyph would light x from -19 to -12 and y from -19 to -4, so none of it may appear, not
  // even wrapped round to another edge.
  EXPECT_EQ(CountColour(15), 0);
  EXPECT_EQ(x, -11);
}

TEST_F(DrawFontTextTest, EveryCodeSelectsItsOwnEntry) {
  glyphs[200] = kTopLeft;
  glyphs[0] = Glyph({0, 0x01});
  int16_t x = 0;
  // 0xC8 is code 200, which is negative where char is signed, so it must be taken as unsigned to
  // index the table. The NUL must be drawn as entry 0 and not end the text; it starts at x 9, so
  // its column 8 lies at 17.
  DrawFontText(std::string("\xC8\0", 2), x, 0, 1, 1, 0);
  EXPECT_EQ(PixelAt(1, 1), 15);
  EXPECT_EQ(PixelAt(9 + 8, 2), 15);
  EXPECT_EQ(CountColour(15), 2);
}

}  // namespace
}  // namespace bke
