#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "support/fixtures.h"

namespace bke {
namespace {

using MouseDriverTest = ScriptedMachine;

struct Registers {
  int16_t ax, bx, cx, dx;
};

Registers Call(int16_t ax, int16_t bx = 0) {
  Registers r{ax, bx, 0, 0};
  MouseCall(r.ax, r.bx, r.cx, r.dx);
  return r;
}

struct VisibilityCase {
  const char* name;
  std::string steps;  // 's' MouseShow, 'h' MouseHide
  int counter;
  friend std::ostream& operator<<(std::ostream& os, const VisibilityCase& c) {
    return os << c.name;
  }
};

class VisibilityTest : public MouseDriverTest,
                       public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, CounterStartsHiddenAndAShowNeverRaisesItAboveZero) {
  EXPECT_EQ(machine.mouse.visibility, -1);
  for (char step : GetParam().steps) step == 's' ? MouseShow() : MouseHide();
  EXPECT_EQ(machine.mouse.visibility, GetParam().counter);
}

INSTANTIATE_TEST_SUITE_P(Cases, VisibilityTest,
                         ::testing::Values(VisibilityCase{"AtStart", "", -1},
                                           VisibilityCase{"OneShowShows", "s", 0},
                                           VisibilityCase{"SecondShowChangesNothing", "ss", 0},
                                           VisibilityCase{"ShowTwiceAfterOneHide", "hss", 0},
                                           VisibilityCase{"TwoHidesAfterShowing", "shh", -2},
                                           VisibilityCase{"TwoHidesNeedTwoShows", "shhs", -1},
                                           VisibilityCase{"TwoShowsAfterTwoHides", "shhss", 0},
                                           VisibilityCase{"ManyShowsThenOneHide", "sssssh", -1}));

TEST_F(MouseDriverTest, FunctionThreeGivesThePositionAndTheButtons) {
  machine.MovePointer(123, 456);
  const Registers r = Call(3);
  EXPECT_EQ(r.cx, 123);
  EXPECT_EQ(r.dx, 456);
  EXPECT_EQ(r.bx, 0);
}

TEST_F(MouseDriverTest, PointerStaysOnTheScreen) {
  machine.MovePointer(-5, 1000);
  EXPECT_EQ(Call(3).cx, 0);
  EXPECT_EQ(Call(3).dx, 479);
  machine.MovePointer(640, -1);
  EXPECT_EQ(Call(3).cx, 639);
  EXPECT_EQ(Call(3).dx, 0);
}

TEST_F(MouseDriverTest, FunctionFiveHandsOutTheButtonChangesOnePerCall) {
  // A press and a release that came in between two polls are both seen.
  machine.ChangeButtons(1);
  machine.ChangeButtons(0);
  machine.ChangeButtons(2);
  machine.ChangeButtons(3);
  std::vector<int> states;
  for (int i = 0; i < 6; ++i) states.push_back(Call(5).ax);
  EXPECT_EQ(states, (std::vector<int>{1, 0, 2, 3, 3, 3}));
  EXPECT_EQ(Call(3).bx, 3);  // function 3 sees the state handed out, and takes nothing
  machine.ChangeButtons(0);
  EXPECT_EQ(Call(3).bx, 3);
  EXPECT_EQ(Call(5).ax, 0);
}

TEST_F(MouseDriverTest, FunctionFiveCountsLeftPressesSinceItWasLastAsked) {
  machine.MovePointer(10, 20);
  machine.ChangeButtons(1);
  machine.ChangeButtons(0);
  Registers r = Call(5);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 10);
  EXPECT_EQ(r.dx, 20);
  r = Call(5);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, 0);        // counted once, then cleared
  machine.ChangeButtons(2);  // the right button is no left press
  EXPECT_EQ(Call(5).bx, 0);
  machine.ChangeButtons(3);  // left added to right
  EXPECT_EQ(Call(5).bx, 1);
}

TEST_F(MouseDriverTest, UnknownFunctionsChangeNoRegister) {
  int16_t ax = 99, bx = 7, cx = 8, dx = 9;
  MouseCall(ax, bx, cx, dx);
  EXPECT_EQ(ax, 99);
  EXPECT_EQ(bx, 7);
  EXPECT_EQ(cx, 8);
  EXPECT_EQ(dx, 9);
  EXPECT_EQ(machine.mouse.visibility, -1);
}

}  // namespace
}  // namespace bke
