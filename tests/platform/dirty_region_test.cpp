/*
 * Checks how DirtyRegion gathers changed screen areas into a short list of rectangles. Add clips
 * to the 640 by 480 screen, drops what is empty and merges what touches; AddAll covers the screen
 * and Clear empties the list. The tests compare the list in order.
 */
#include "platform/dirty_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace bke {
namespace {

std::vector<ScreenRect> Rects(const DirtyRegion& d) { return {d.begin(), d.end()}; }

TEST(DirtyRegion, KeepsApartWhatIsApartAndMergesWhatTouches) {
  struct Case {
    const char* what;
    std::vector<ScreenRect> added;
    std::vector<ScreenRect> expected;
  };
  // Right and bottom edges are exclusive, so {5, 5, 5, 9} is empty and x = 10 joins two
  // neighbours. In "a chain" the third rectangle and the first give {0, 0, 32, 10}, which reaches
  // the second at x = 30.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"an empty rectangle", {{5, 5, 5, 9}}, {}},
      {"two apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
      // The union of the last with the first touches the second in turn.
      {"a chain", {{0, 0, 10, 10}, {30, 0, 40, 10}, {8, 0, 32, 4}}, {{0, 0, 40, 10}}},
      {"off the screen", {{-20, -20, -1, -1}, {640, 0, 700, 10}}, {}},
      {"clipped", {{-5, 470, 5, 490}}, {{0, 470, 5, 480}}},
      // A fifth goes into the one that grows least.
      {"too many",
       {{0, 0, 2, 2},
        {100, 0, 102, 2},
        {0, 100, 2, 102},
        {100, 100, 102, 102},
        {104, 104, 106, 106}},
       {{0, 0, 2, 2}, {100, 0, 102, 2}, {0, 100, 2, 102}, {100, 100, 106, 106}}},
  };
  for (const Case& c : cases) {
    DirtyRegion d;
    for (const ScreenRect& r : c.added) d.Add(r);
    EXPECT_EQ(Rects(d), c.expected) << c.what;
  }
}

TEST(DirtyRegion, TheWholeScreenTakesInEverythingAndClearLeavesNothing) {
  DirtyRegion d;
  d.Add({0, 0, 10, 10});
  d.Add({300, 300, 310, 310});
  d.AddAll();
  d.Add({100, 100, 120, 120});
  // The later Add lies inside the full screen and must not appear as a second entry.
  EXPECT_EQ(Rects(d), (std::vector<ScreenRect>{{0, 0, 640, 480}}));
  d.Clear();
  EXPECT_TRUE(d.Empty());
}

}  // namespace
}  // namespace bke
