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

TEST_F(MouseDriverTest, EachChangeIsReportedWhereItWasMade) {
  // Press at one place, release at another, then the pointer moves on
  // before the driver is asked: functions 3 and 5 report each change's own
  // place, and catch up with the pointer once no change waits.
  machine.MovePointer(10, 20);
  machine.ChangeButtons(1);
  machine.MovePointer(30, 40);
  machine.ChangeButtons(0);
  machine.MovePointer(500, 400);
  EXPECT_EQ(Call(3).cx, 10);  // the driver stands at the first change, not yet handed out
  Registers r = Call(5);
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(r.cx, 10);  // the last press
  EXPECT_EQ(r.dx, 20);
  EXPECT_EQ(Call(3).cx, 10);
  EXPECT_EQ(Call(3).dx, 20);
  EXPECT_EQ(Call(5).ax, 0);
  machine.MovePointer(600, 450);  // moves while a change is held do not count
  r = Call(3);
  EXPECT_EQ(r.cx, 30);
  EXPECT_EQ(r.dx, 40);
  EXPECT_EQ(Call(5).ax, 0);  // nothing waits: the driver follows the pointer again
  r = Call(3);
  EXPECT_EQ(r.cx, 600);
  EXPECT_EQ(r.dx, 450);
  machine.MovePointer(7, 8);
  EXPECT_EQ(Call(3).cx, 7);
}

TEST_F(MouseDriverTest, QueueHoldsSixteenChangesAndDropsTheRest) {
  // Twenty clicks at x = 0, 1, 2, ... before the driver is asked: the first
  // eight are handed out whole, each where it was made; the rest are gone.
  for (int i = 0; i < 20; ++i) {
    machine.MovePointer(i, 0);
    machine.ChangeButtons(1);
    machine.ChangeButtons(0);
  }
  EXPECT_EQ(machine.mouse.changes.size(), MouseDevice::kChangeQueueSize);
  std::vector<int> places;
  for (int i = 0; i < 16; ++i) {
    const Registers r = Call(5);
    EXPECT_EQ(r.ax, i % 2 == 0 ? 1 : 0);
    places.push_back(Call(3).cx);
  }
  EXPECT_EQ(places, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
  EXPECT_EQ(Call(5).ax, 0);
  EXPECT_EQ(Call(3).cx, 19);  // caught up with the pointer
  // Once there is room again, changes are taken.
  machine.ChangeButtons(1);
  EXPECT_EQ(Call(5).ax, 1);
}

TEST_F(MouseDriverTest, ADroppedChangeNeverLeavesAButtonSeenDown) {
  // The queue fills up ending on a press; the release that follows finds no
  // room. Once the queue has drained, the driver catches up with the real
  // buttons, at the place of the newest change.
  machine.ChangeButtons(2);
  for (int i = 0; i < 15; ++i) machine.ChangeButtons(i % 2 == 0 ? 3 : 2);
  machine.MovePointer(99, 98);
  machine.ChangeButtons(0);
  machine.MovePointer(5, 5);
  int16_t last = -1;
  for (size_t i = 0; i < MouseDevice::kChangeQueueSize; ++i) last = Call(5).ax;
  EXPECT_EQ(last, 3);
  EXPECT_EQ(Call(5).ax, 0);
  Registers r = Call(3);
  EXPECT_EQ(r.cx, 99);
  EXPECT_EQ(r.dx, 98);
  EXPECT_EQ(Call(5).ax, 0);
  EXPECT_EQ(Call(3).cx, 5);
}

// The waits the game makes and the button changes that arrive in them, in
// order: 'i' the idle of a loop that may poll, 't' the wait for a tone,
// 'r' a call of function 5 (its state is noted), '0' to '3' a change of the
// buttons to that state.
struct WaitCase {
  const char* name;
  const char* steps;
  const char* seen;  // the states function 5 gave, in order
  friend std::ostream& operator<<(std::ostream& os, const WaitCase& c) { return os << c.name; }
};

class KeptWhilePollingTest : public MouseDriverTest,
                             public ::testing::WithParamInterface<WaitCase> {};

TEST_P(KeptWhilePollingTest, ChangesAreKeptOnlyWhileALoopPollsTheMouse) {
  std::string seen;
  for (const char* step = GetParam().steps; *step; ++step) {
    switch (*step) {
      case 'i':
        machine.mouse.BeginWait(true);
        break;
      case 't':
        machine.mouse.BeginWait(false);
        break;
      case 'r':
        seen += static_cast<char>('0' + Call(5).ax);
        break;
      default:
        machine.ChangeButtons(static_cast<uint16_t>(*step - '0'));
    }
  }
  EXPECT_EQ(seen, GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptWhilePollingTest,
                         ::testing::Values(
                             // A loop that reads the mouse and idles: both halves of a click.
                             WaitCase{"ClickBetweenTwoPolls", "ri10rrr", "0100"},
                             // The first idle of a loop that reads the keys first: kept, as the
                             // mouse is read after it.
                             WaitCase{"ClickInTheFirstIdleOfALoop", "ti10rri", "10"},
                             // A tone's wait: a click made in it is not seen, a held button is.
                             WaitCase{"ClickDuringATone", "rt10rr", "000"},
                             WaitCase{"PressHeldAcrossATone", "rt1r0ir", "010"},
                             // Idles that read no mouse between them (a match-end screen).
                             WaitCase{"ClickDuringIdlesThatReadNoMouse", "ti10ii1t0r", "0"},
                             WaitCase{"PressHeldThroughIdlesThatReadNoMouse", "ti1ii0t1r", "1"},
                             // A loop that is left with changes still kept: they are not replayed
                             // after the game has been busy.
                             WaitCase{"RestOfADoubleClickAfterTheLoopIsLeft", "ri1010rrtr", "0100"},
                             // Other buttons too, each change in its turn.
                             WaitCase{"EveryChangeOfALoopIsSeenInOrder", "ri2310rrrrr", "023100"}));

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
