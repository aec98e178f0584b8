#include "host/picture/picture_fit.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace bke {
namespace {

TEST(FitPicture, KeepsFourToThreeCentredWithBlackBars) {
  struct Case {
    int w, h;
    PictureRect expected;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {800, 1000, {0, 200, 800, 600}},     // bars above and below
      {641, 480, {0, 0, 640, 480}},        // an odd pixel stays a bar
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
  }
}

// Whole scaling: the largest whole factor, centred; below 640 by 480 no
// factor fits and the picture fills the window as before.
TEST(FitPictureSharp, TakesTheLargestWholeFactorCentred) {
  struct Case {
    int w, h;
    PictureRect expected;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}},  // 2, not 2.25
      {2560, 1440, {320, 0, 1920, 1440}},
      {3840, 2160, {640, 120, 2560, 1920}},
      {1366, 768, {363, 144, 640, 480}},
      {1279, 959, {319, 239, 640, 480}},
      {1000, 600, {180, 60, 640, 480}},
      {320, 240, {0, 0, 320, 240}},  // filled
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (const PictureRect& r :
         {FitPictureSharp(c.w, c.h), FitPicture(c.w, c.h, Scaling::kSharp)}) {
      EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
      EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
      EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
      EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
  }
  const PictureRect fill = FitPicture(1920, 1080, Scaling::kFill);
  EXPECT_EQ(fill.w, 1440);
  EXPECT_EQ(fill.x, 240);
}

TEST(WindowToScreen, MapsPixelCentresAndClampsTheBars) {
  const PictureRect wide = FitPicture(1920, 1080);  // scale 2.25, 240 pixels of bar
  struct Case {
    PictureRect r;
    int wx, wy, x, y;
  } cases[] = {
      {{0, 0, 640, 480}, 0, 0, 0, 0},
      {{0, 0, 640, 480}, 639, 479, 639, 479},
      {{0, 0, 1280, 960}, 1, 1, 0, 0},
      {{0, 0, 1280, 960}, 2, 3, 1, 1},
      {{0, 0, 1280, 960}, 1279, 959, 639, 479},
      {wide, 240, 0, 0, 0},
      {wide, 1679, 1079, 639, 479},
      {wide, 10, 500, 0, 222},       // on the left bar: the left edge
      {wide, 1900, -5, 639, 0},      // right bar, above the window
      {wide, 5000, 5000, 639, 479},  // far outside
  };
  for (const Case& c : cases) {
    const ScreenPoint p = WindowToScreen(c.wx, c.wy, c.r);
    EXPECT_EQ(p.x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(p.y, c.y) << c.wx << "," << c.wy;
  }
  const ScreenPoint none = WindowToScreen(3, 3, PictureRect{});
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

// The window pixel nearest-neighbour scaling fills from screen pixel p (the
// one whose centre falls on p's area) maps back to p, at every scale.
TEST(WindowToScreen, IsTheInverseOfNearestNeighbourScaling) {
  for (const auto& [w, h] :
       {std::pair{640, 480}, {1280, 960}, {1920, 1080}, {1000, 700}, {333, 250}}) {
    const PictureRect r = FitPicture(w, h);
    for (int wx = r.x; wx < r.x + r.w; ++wx) {
      const int sampled = static_cast<int>((wx - r.x + 0.5) * 640 / r.w);
      ASSERT_EQ(WindowToScreen(wx, r.y, r).x, sampled) << w << "x" << h << " at " << wx;
    }
    for (int wy = r.y; wy < r.y + r.h; ++wy) {
      const int sampled = static_cast<int>((wy - r.y + 0.5) * 480 / r.h);
      ASSERT_EQ(WindowToScreen(r.x, wy, r).y, sampled) << w << "x" << h << " at " << wy;
    }
  }
}

// Window points of a HiDPI window land on the screen pixel under their
// centre in the picture's pixels: at scale 2 the centre of point x lies at
// pixel 2x + 1, on the edge between two pixels.
TEST(WindowToScreen, MapsPointsThroughAPictureInPixels) {
  const WindowSize points{960, 540}, pixels{1920, 1080};
  const auto under = [](double centre, int origin, int length, int screen) {
    const int p = static_cast<int>(std::floor((centre - origin) * screen / length));
    return std::clamp(p, 0, screen - 1);
  };
  for (const Scaling scaling : {Scaling::kSharp, Scaling::kFill}) {
    const PictureRect r = FitPicture(pixels.w, pixels.h, scaling);  // fill: 2.25 a screen pixel
    for (int wx = 0; wx < points.w; ++wx) {
      ASSERT_EQ(WindowToScreen(wx, 0, r, points, pixels).x, under(2 * wx + 1, r.x, r.w, 640)) << wx;
    }
    for (int wy = 0; wy < points.h; ++wy) {
      ASSERT_EQ(WindowToScreen(0, wy, r, points, pixels).y, under(2 * wy + 1, r.y, r.h, 480)) << wy;
    }
  }
  // Equal sizes: the same as the mapping in pixels; a 1.5 scale between them.
  const PictureRect wide = FitPicture(1920, 1080);
  for (int wx : {-3, 0, 239, 240, 1000, 1679, 1919, 4000}) {
    EXPECT_EQ(WindowToScreen(wx, 7, wide, {1920, 1080}, {1920, 1080}).x,
              WindowToScreen(wx, 7, wide).x);
  }
  // 1280 points over 1920 pixels: point 160 is centred on pixel 240.75,
  // the picture's first column at 240.
  const PictureRect sharp = FitPictureSharp(1920, 1080);  // 1280x960 at (320, 60)
  EXPECT_EQ(WindowToScreen(213, 40, sharp, {1280, 720}, {1920, 1080}).x, 0);
  EXPECT_EQ(WindowToScreen(1066, 679, sharp, {1280, 720}, {1920, 1080}).x, 639);
  EXPECT_EQ(WindowToScreen(0, 0, PictureRect{}, {0, 0}, {0, 0}).x, 0);
}

TEST(DefaultScale, IsTheLargestMultipleWithinNinetyPercent) {
  struct Case {
    int w, h, scale;
  } cases[] = {
      {1024, 768, 1},  {1280, 1024, 1}, {1440, 1080, 2}, {1920, 1080, 2},
      {2560, 1440, 2}, {3840, 2160, 4}, {640, 480, 1},   {100, 100, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(WindowScale, LowersAScaleThatDoesNotFitWithOneWarning) {
  struct Case {
    int requested, w, h, scale;
    bool warns;
  } cases[] = {
      {0, 1920, 1080, 2, false},  // the default: within 90%
      {2, 1920, 1080, 2, false},    {3, 1920, 1080, 2, true},     {25, 1600, 1200, 2, true},
      {32, 20000, 15000, 31, true}, {0, 20000, 15000, 28, false}, {1, 800, 600, 1, false},
      {4, 800, 600, 1, true},       {2, 600, 400, 1, true},  // never below 1
      {2, 1280, 960, 2, false},                              // exactly the desktop
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    EXPECT_EQ(WindowScale(c.requested, c.w, c.h, warnings), c.scale)
        << c.requested << " on " << c.w << "x" << c.h;
    EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.requested << " on " << c.w << "x" << c.h;
  }
  std::vector<std::string> warnings;
  WindowScale(25, 1600, 1200, warnings);
  EXPECT_EQ(warnings[0],
            "bke: a window at scale 25 (16000 by 12000) does not fit the desktop (1600 by 1200); "
            "using scale 2");
}

// The picture's scale rounded to the nearest whole one (halves to the even
// one), so that the pointer is never a size too small or too large.
TEST(CursorScale, FollowsThePictureToTheNearestWholeScale) {
  struct Case {
    int w, h;   // the window
    int scale;  // the pointer's
  };
  const Case cases[] = {
      {640, 480, 1},   {200, 150, 1},    // never below 1
      {1920, 1080, 2}, {1800, 1350, 3},  // 2.25; 2.81 is nearer 3 than 2
      {1600, 1200, 2}, {2240, 1680, 4},  // 2.5 and 3.5: halves to the even scale
      {2560, 1440, 3}, {3840, 2160, 4},  // 3.0; 4.5 to the even 4
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorScale(FitPicture(c.w, c.h)), c.scale) << c.w << "x" << c.h;
    // The same where points are pixels, as the desktop host asks for it.
    EXPECT_EQ(CursorScale(FitPicture(c.w, c.h), {c.w, c.h}, {c.w, c.h}), c.scale)
        << c.w << "x" << c.h << " in points";
  }
  // In points: a picture of scale 4 in the pixels of a scale-2 output.
  EXPECT_EQ(CursorScale(FitPicture(2560, 1920), {1280, 960}, {2560, 1920}), 2);
  EXPECT_EQ(CursorScale(FitPicture(1280, 960), {1280, 960}, {2560, 1920}), 1);  // 0.5: at least 1
  EXPECT_EQ(CursorScale(FitPicture(1920, 1080), {1920, 1080}, {1920, 1080}), 2);
}

}  // namespace
}  // namespace bke
