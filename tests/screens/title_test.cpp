/*
 * Runs the title screen on the scripted clock and checks what it draws, how long it stays and
 * which input ends it, with keys and clicks scheduled before the call.
 */
#include "screens/title.h"

#include <string>

#include "support/fixtures.h"
#include "support/golden.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

using Title = ScriptedTest;

TEST_F(Title, ShowsNameVersionAndCopyrightOnTheBackdrop) {
  // The key only ends the title before its five seconds are over.
  host.Key(1.0, "x");
  ShowTitle();
  EXPECT_TRUE(ShowsText("Boter, Kaas en Eieren", 60, 40, 3, 14, 13));
  EXPECT_TRUE(ShowsText("versie 1.0", 240, 160, 2, 14, 13));
  EXPECT_TRUE(ShowsText(kCopyrightLine, 95, 300, 2, 1, 13));
  EXPECT_EQ(machine.drawColour, 1);
  ExpectGolden("title");
}

TEST_F(Title, StaysFiveSecondsWithoutInputAndNeverShowsThePointer) {
  ShowTitle();
  EXPECT_GT(host.Now(), 5.0);
  EXPECT_LT(host.Now(), 5.0 + 2 * 0.055);  // the first clock reading past 5 s
  EXPECT_EQ(machine.mouse.visibility, -1);
}

TEST_F(Title, AKeyOrAClickEndsItAtOnce) {
  host.Key(1.0, "x");
  host.Key(1.0, "y");
  ShowTitle();
  EXPECT_EQ(host.Now(), 1.0);
  ASSERT_EQ(machine.keys.size(), 1u);  // the key that ended it is used up
  EXPECT_EQ(machine.keys.front(), "y");

  // The "y" still in the queue would end the second title at once, before the click at 2.0.
  machine.keys.clear();
  host.Click(2.0, 100, 100);
  ShowTitle();
  EXPECT_EQ(host.Now(), 2.05);  // at the release
}

}  // namespace
}  // namespace bke
