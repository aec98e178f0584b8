#include "host/desktop/bar_caption.h"

#include <gtest/gtest.h>

namespace bke {
namespace {

// A font in which every letter is a solid 8 by 16 block and nothing else
// has a glyph, so that the caption's pixels can be counted.
GlyphTable BlockFont() {
  GlyphTable font;
  for (int c = 'a'; c <= 'z'; ++c) font[c] = std::string(16, '\xff');
  return font;
}

bool Overlaps(const PictureRect& a, const PictureRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  long area = 0;
};
Box BoundsOf(const BarCaption& c) {
  Box b;
  for (const PictureRect& d : c.dots) {
    b.x0 = std::min(b.x0, d.x);
    b.y0 = std::min(b.y0, d.y);
    b.x1 = std::max(b.x1, d.x + d.w);
    b.y1 = std::max(b.y1, d.y + d.h);
    b.area += long{d.w} * d.h;
  }
  return b;
}

TEST(BarCaption, LiesInTheBarsAtThePicturesScaleAndNeverOnThePicture) {
  const GlyphTable font = BlockFont();
  struct Case {
    WindowSize window;
    Scaling scaling;
    int scale;  // of the glyphs
    int lines;  // of text
  } cases[] = {
      {{1920, 1080}, Scaling::kSharp, 2, 1},  // bars of 60 above and below: one line at 2
      {{1920, 1080}, Scaling::kFill, 2, 2},   // 1440 wide, bars of 240 beside: 14 columns at 2
      {{3840, 2160}, Scaling::kSharp, 4, 1},  // 2560x1920 at scale 4, bars of 120 above
      {{1366, 768}, Scaling::kSharp, 1, 1},   // 640x480 at scale 1, bars of 363 beside
  };
  const std::string text = "sound off and on";  // 13 letters, 3 blanks
  for (const Case& c : cases) {
    const PictureRect picture = FitPicture(c.window.w, c.window.h, c.scaling);
    const BarCaption caption = LayOutBarCaption(text, c.window, picture, font);
    ASSERT_FALSE(caption.dots.empty()) << c.window.w << "x" << c.window.h;
    for (const PictureRect& d : caption.dots) {
      ASSERT_FALSE(Overlaps(d, picture)) << d.x << "," << d.y;
      ASSERT_TRUE(d.x >= 0 && d.y >= 0 && d.x + d.w <= c.window.w && d.y + d.h <= c.window.h);
    }
    const Box b = BoundsOf(caption);
    EXPECT_EQ(b.area, 13L * 8 * 16 * c.scale * c.scale) << c.window.w << "x" << c.window.h;
    EXPECT_EQ(b.y1 - b.y0, c.lines * 16 * c.scale) << c.window.w << "x" << c.window.h;
  }
}

TEST(BarCaption, IsCentredInItsBar) {
  const WindowSize window{1920, 1080};
  const PictureRect picture = FitPictureSharp(1920, 1080);  // 1280x960 at (320, 60)
  const Box b = BoundsOf(LayOutBarCaption("abcd", window, picture, BlockFont()));
  EXPECT_EQ(b.x0, (1920 - 4 * 16) / 2);
  EXPECT_EQ(b.x1, (1920 + 4 * 16) / 2);
  EXPECT_EQ(b.y0, (60 - 32) / 2);  // in the bar above
}

TEST(BarCaption, NowhereWithoutRoomOrText) {
  const GlyphTable font = BlockFont();
  // No bars; bars too narrow for a glyph and its margin; no text; no glyphs.
  EXPECT_TRUE(
      LayOutBarCaption("saved", {1280, 960}, FitPictureSharp(1280, 960), font).dots.empty());
  EXPECT_TRUE(
      LayOutBarCaption("saved", {1290, 970}, FitPictureSharp(1290, 970), font).dots.empty());
  EXPECT_TRUE(LayOutBarCaption("", {1920, 1080}, FitPictureSharp(1920, 1080), font).dots.empty());
  EXPECT_TRUE(LayOutBarCaption("saved", {1920, 1080}, FitPictureSharp(1920, 1080), GlyphTable{})
                  .dots.empty());
}

TEST(BarCaption, BreaksBetweenWordsAndCutsAWordTooLong) {
  // A bar 240 wide holds 28 columns at scale 1 (a margin of 4 each side).
  const WindowSize window{1920, 1080};
  const PictureRect picture = FitPicture(1920, 1080);  // 1440x1080 at 240, scale 2.25
  const BarCaption words = LayOutBarCaption("abcdefghij abcdefghij", window, picture, BlockFont());
  // At scale 2 a line holds 14: the two words on two lines.
  EXPECT_EQ(BoundsOf(words).y1 - BoundsOf(words).y0, 2 * 32);
  const std::string longWord(60, 'x');  // 60 > 2 lines of 28 at scale 1: 3 lines
  const BarCaption cut = LayOutBarCaption(longWord, window, picture, BlockFont());
  EXPECT_EQ(BoundsOf(cut).area, 60L * 8 * 16 * 4);  // at scale 2 still: 14 a line, 5 lines
}

}  // namespace
}  // namespace bke
