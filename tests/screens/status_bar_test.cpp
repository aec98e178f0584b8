/*
 * Shows messages in the status bar and checks the picture, the bar's height and the drawing colour
 * left behind. Each case writes over a message at least as long as its own, so leftovers at either
 * side would be seen.
 */
#include "screens/status_bar.h"

#include "platform/screen.h"
#include "support/fixtures.h"
#include "support/screen_compare.h"

namespace bke {
namespace {

struct StatusCase {
  const char* text;
  int16_t colour;
  int16_t x;  // 320 - 8.5 n, a half going to the even side
  friend std::ostream& operator<<(std::ostream& o, const StatusCase& c) {
    return o << '"' << c.text << '"';
  }
};

class StatusBar : public ScriptedTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusBar, WipesTheBarAndCentresTheText) {
  const StatusCase& c = GetParam();
  // 13 is not the bar's own 1, so row 36 tells whether the wipe stopped after row 35.
  FillBox(0, 0, 640, 480, 13);
  ShowStatus("!! Bezet. Kies een leeg hokje !!", 12);  // a longer message before
  ShowStatus(c.text, c.colour);
  EXPECT_TRUE(SameRegion(Scratch(1).Text(c.text, c.x, 5, 2, c.colour), {0, 0, 639, 35}));
  EXPECT_TRUE(AllColour({0, 36, 639, 36}, 13));  // 36 rows, no more
  EXPECT_EQ(machine.drawColour, c.colour);
}

// The empty text must still wipe the bar and set the colour. Of the others, 18 characters give 320
// - 153 = 167.
INSTANTIATE_TEST_SUITE_P(
    Messages, StatusBar,
    ::testing::Values(StatusCase{"!! GAME OVER !!", 12, 192},               // 192.5
                      StatusCase{"Kop of Munt", 12, 226},                   // 226.5
                      StatusCase{"!! COMPUTER heeft gewonnen !!", 10, 74},  // 73.5
                      StatusCase{"!! Bezet. Kies een leeg hokje !!", 12, 48},
                      StatusCase{"!!! Gelijkspel !!!", 10, 167}, StatusCase{"COMPUTER", 15, 252},
                      StatusCase{"SPELER - 1", 15, 235}, StatusCase{"", 15, 320}));

}  // namespace
}  // namespace bke
