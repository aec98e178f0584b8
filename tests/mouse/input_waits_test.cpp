/*
 * Runs the game's two waits for input, ReadMouseOrKey and WaitInput, on a host with virtual time,
 * and checks what ends each one and when. A test lays out keys, pointer moves and button states in
 * time, sets with EndAt how far the script goes, calls the wait and then looks at its results and
 * at host.Now(). The input has to be laid out first, as the call returns only once something ends
 * it. A wait that nothing can end throws ScriptEnded instead of hanging. Keys and buttons pushed
 * straight into the machine are there before the wait begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "mouse/mouse.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "support/fixtures.h"

namespace bke {
namespace {

// One scripted input: a key, a pointer move or a new button state.
struct Input {
  enum Kind { kKey, kMove, kButtons } kind;
  double at;
  std::string key;
  int x = 0, y = 0;
  // The whole new state and not a change: 1 is left, 2 right, 4 middle, so 3 is left and right
  // together and 0 is all released.
  uint16_t buttons = 0;
};

// These three fill in just the fields that Script reads for their kind; the others keep their
// defaults.
Input K(double at, std::string key) { return {Input::kKey, at, std::move(key)}; }
Input M(double at, int x, int y) { return {Input::kMove, at, {}, x, y}; }
Input B(double at, uint16_t state) { return {Input::kButtons, at, {}, 0, 0, state}; }

// Inputs given the same time must take effect in the order of the list: a press and a release both
// at 0.2 are a click only that way round.
void Script(ScriptedHost& host, const std::vector<Input>& inputs) {
  for (const Input& in : inputs) {
    switch (in.kind) {
      case Input::kKey:
        host.Key(in.at, in.key);
        break;
      case Input::kMove:
        host.Move(in.at, in.x, in.y);
        break;
      case Input::kButtons:
        host.Buttons(in.at, in.buttons);
        break;
    }
  }
}

using InputWaitTest = ScriptedMachine;

// Put into the results before a wait to show what it left alone. The marker is longer than the one
// or two bytes of the keys used here, and -7 is no place on the screen, so neither can be mistaken
// for a real result.
const std::string kMarker = "@marker";
constexpr int16_t kUntouched = -7;

// ---------------------------------------------------------------------------
// ReadMouseOrKey

struct ReadCase {
  const char* name;
  std::vector<Input> inputs;
  std::string key;              // expected keyText (kMarker: a click)
  int16_t clickX = kUntouched;  // expected click position
  int16_t clickY = kUntouched;
  double endsAt;  // virtual time when the wait returns
  // Lets gtest print a case by its name instead of as raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }
};

class ReadMouseOrKeyTest : public ScriptedMachine,
                           public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadMouseOrKeyTest, EndsWithAKeyOrALeftClick) {
  const ReadCase& c = GetParam();
  Script(host, c.inputs);
  host.EndAt(60);
  int16_t x = kUntouched, y = kUntouched;
  std::string key = kMarker;
  ReadMouseOrKey(x, y, key);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(x, c.clickX);
  EXPECT_EQ(y, c.clickY);
  // A wait may notice its input up to a clock tick away from the scripted time, so the end is
  // compared with that much room.
  EXPECT_NEAR(host.Now(), c.endsAt, kClockTick);
}

// The length is given because the text begins with a zero byte; without it the string would end
// there and be empty.
const std::string kCursorLeft("\0K", 2);

// The cases bear out one rule: a click begins when left is seen down alone and ends when all
// buttons are up. States 1, 3, 2, 0 at 0.1 to 0.4 click at 0.4, not at 0.3 when left goes up, as
// right is still down. States 2, 3, 0 and 3, 0 never show left alone, so those waits go on to the
// key. A drag counts where it is released: 300,200, not where it began.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadMouseOrKeyTest,
    ::testing::Values(ReadCase{"Key", {K(0.5, "a")}, "a", kUntouched, kUntouched, 0.5},
                      ReadCase{"CursorLeftIsCodeZeroAndK",
                               {K(0.5, kCursorLeft)},
                               kCursorLeft,
                               kUntouched,
                               kUntouched,
                               0.5},
                      ReadCase{
                          "Click", {M(0.1, 30, 40), B(0.2, 1), B(0.3, 0)}, kMarker, 30, 40, 0.3},
                      ReadCase{"PressAndReleaseBetweenTwoPolls",
                               {M(0.1, 30, 40), B(0.2, 1), B(0.2, 0)},
                               kMarker,
                               30,
                               40,
                               0.2},
                      ReadCase{"RightAloneNeverClicks",
                               {B(0.1, 2), B(0.2, 0), K(1, "q")},
                               "q",
                               kUntouched,
                               kUntouched,
                               1},
                      ReadCase{"MiddleAloneNeverClicks",
                               {B(0.1, 4), B(0.2, 0), K(1, "q")},
                               "q",
                               kUntouched,
                               kUntouched,
                               1},
                      ReadCase{"LeftThenRightAddedThenBothReleased",
                               {M(0, 50, 60), B(0.1, 1), B(0.2, 3), B(0.3, 0)},
                               kMarker,
                               50,
                               60,
                               0.3},
                      ReadCase{"LeftThenMiddleAddedThenBothReleased",
                               {M(0, 50, 60), B(0.1, 1), B(0.2, 5), B(0.3, 0)},
                               kMarker,
                               50,
                               60,
                               0.3},
                      ReadCase{"LeftThenRightAddedThenLeftReleasedFirst",
                               {M(0, 50, 60), B(0.1, 1), B(0.2, 3), B(0.3, 2), B(0.4, 0)},
                               kMarker,
                               50,
                               60,
                               0.4},
                      ReadCase{"BothPressedAtTheSamePollAndReleasedTogether",
                               {B(0.1, 3), B(0.2, 0), K(1, "q")},
                               "q",
                               kUntouched,
                               kUntouched,
                               1},
                      ReadCase{"RightThenLeftAddedThenBothReleased",
                               {B(0.1, 2), B(0.2, 3), B(0.3, 0), K(1, "q")},
                               "q",
                               kUntouched,
                               kUntouched,
                               1},
                      ReadCase{"KeyWhileLeftIsDown",
                               {B(0.1, 1), K(0.2, "k"), B(0.3, 0)},
                               "k",
                               kUntouched,
                               kUntouched,
                               0.2},
                      ReadCase{"PressDragRelease",
                               {M(0.1, 100, 100), B(0.1, 1), M(0.15, 200, 150), M(0.2, 300, 200),
                                B(0.2, 0), M(0.201, 500, 400)},
                               kMarker,
                               300,
                               200,
                               0.2}));

// The press at 0.1 belongs to the first call, which the key ends. Were it carried over into the
// second, that one would end as a click, with key still the marker and x changed.
TEST_F(InputWaitTest, ReadMouseOrKeyForgetsAPressThatAKeyInterrupted) {
  Script(host, {B(0.1, 1), K(0.2, "k"), B(0.3, 0), K(1, "n")});
  host.EndAt(60);
  int16_t x = kUntouched, y = kUntouched;
  std::string key = kMarker;
  ReadMouseOrKey(x, y, key);
  EXPECT_EQ(key, "k");
  host.WaitUntil(0.5, machine);  // released before the next wait begins
  key = kMarker;
  ReadMouseOrKey(x, y, key);  // so that release is no click
  EXPECT_EQ(key, "n");
  EXPECT_EQ(x, kUntouched);
}

TEST_F(InputWaitTest, ReadMouseOrKeyAfterAKeyClicksWhenTheLeftButtonIsStillDown) {
  // The next wait sees the button down at its first poll: its release clicks.
  Script(host, {M(0, 9, 8), B(0.1, 1), K(0.2, "k"), B(0.3, 0)});
  host.EndAt(60);
  int16_t x = kUntouched, y = kUntouched;
  std::string key = kMarker;
  ReadMouseOrKey(x, y, key);
  EXPECT_EQ(key, "k");
  // No time passes between the two calls, so the release at 0.3 falls within the second wait,
  // unlike in the test above.
  key = kMarker;
  ReadMouseOrKey(x, y, key);
  EXPECT_EQ(key, kMarker);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 8);
}

TEST_F(InputWaitTest, ReadMouseOrKeyClicksOnTheReleaseOfALeftButtonDownAtTheStart) {
  machine.MovePointer(70, 80);
  machine.ChangeButtons(1);
  // Function 5 gives the button state in ax and clears its count of presses. The wait that follows
  // can thus learn of this press only from the state, which is still 1, and not from a new change.
  int16_t ax = 5, bx = 0, cx = 0, dx = 0;
  MouseCall(ax, bx, cx, dx);  // the driver has handed the press out already
  ASSERT_EQ(ax, 1);
  Script(host, {B(0.5, 0)});
  host.EndAt(60);
  int16_t x = kUntouched, y = kUntouched;
  std::string key = kMarker;
  ReadMouseOrKey(x, y, key);
  EXPECT_EQ(key, kMarker);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 80);
  EXPECT_DOUBLE_EQ(host.Now(), 0.5);
}

TEST_F(InputWaitTest, ReadMouseOrKeyTakesAClickWhereItWasMade) {
  // The click came while the game was not polling, and the pointer moved
  // on before it did: the click counts at its release, not at the pointer.
  Script(host, {M(0.1, 30, 440), B(0.2, 1), B(0.25, 0), M(0.4, 400, 365)});
  host.WaitUntil(1.0, machine);
  int16_t x = kUntouched, y = kUntouched;
  std::string key = kMarker;
  ReadMouseOrKey(x, y, key);
  EXPECT_EQ(key, kMarker);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 440);
  // Press and release were both waiting, so the call returns without letting any time pass.
  EXPECT_EQ(host.Now(), 1.0);
}

TEST_F(InputWaitTest, ReadMouseOrKeyTakesAKeyTypedBeforeAtOnce) {
  machine.PushKey("1");
  machine.PushKey("2");
  int16_t x = kUntouched, y = kUntouched;
  std::string key = kMarker;
  ReadMouseOrKey(x, y, key);
  EXPECT_EQ(key, "1");
  EXPECT_EQ(host.Now(), 0.0);
  // Just one key is taken, the one typed first; the second stays for the next reader.
  EXPECT_EQ(PollKey(), "2");
}

TEST_F(InputWaitTest, ReadMouseOrKeyWaitsWithoutTimeOut) {
  // It reads no clock, so only input can end it: the host is let sleep
  // without a deadline, and with no input to come the script is over.
  host.EndAt(3600);
  int16_t x = kUntouched, y = kUntouched;
  std::string key = kMarker;
  EXPECT_THROW(ReadMouseOrKey(x, y, key), ScriptEnded);
  EXPECT_TRUE(std::isinf(host.lastIdleUntil));
  // The script's end at 3600 is never reached: a sleep without a deadline and with no input left
  // ends the script on the spot, with the clock still at 0.
  EXPECT_EQ(host.Now(), 0.0);
}

// ---------------------------------------------------------------------------
// WaitInput

struct TimeOutCase {
  // Seconds since midnight, so 43200 is noon.
  double timeOfDay;
  int16_t seconds;
  friend std::ostream& operator<<(std::ostream& os, const TimeOutCase& c) {
    return os << "at " << std::setprecision(10) << c.timeOfDay << " for " << c.seconds << " s";
  }
};

class WaitInputTimeOutTest : public ::testing::TestWithParam<TimeOutCase> {};

TEST_P(WaitInputTimeOutTest, EndsOnTheFirstTickMoreThanTheSecondsPastTheStart) {
  ScriptedHost host(GetParam().timeOfDay);
  // The starting time differs from case to case, so the test makes its own host. The machine must
  // be set on it before the clock is read.
  ResetMachine(host);
  host.EndAt(GetParam().seconds + 60);
  const float t0 = ReadClock();
  WaitInput(GetParam().seconds);
  EXPECT_FALSE(std::isinf(host.lastIdleUntil));  // it reads the clock: every idle has a deadline
  const float waited = ReadClock() - t0;
  EXPECT_GT(waited, GetParam().seconds);
  // The 0.01 is for rounding: near 86400 neighbouring floats lie 1/128 s, about 0.008, apart.
  EXPECT_LE(waited, GetParam().seconds + kClockTick + 0.01);
  // The clock moves in ticks, so t0 can be up to a tick older than the true start. In the host's
  // finer time the wait may therefore be almost a tick shorter than the seconds asked for.
  EXPECT_GT(host.Now(), GetParam().seconds - kClockTick);
  EXPECT_LE(host.Now(), GetParam().seconds + kClockTick);
}

// The case at 86398 passes midnight (86400) before its 3 seconds are up; the time waited must
// still come out just above 3 and not fall back by a day. 3600.5 and 50000.02 are starts that are
// not whole seconds.
INSTANTIATE_TEST_SUITE_P(Cases, WaitInputTimeOutTest,
                         ::testing::Values(TimeOutCase{43200, 1}, TimeOutCase{43200, 3},
                                           TimeOutCase{0, 3}, TimeOutCase{3600.5, 3},
                                           TimeOutCase{86398, 3}, TimeOutCase{43200, 30},
                                           TimeOutCase{50000.02, 10}));

class WaitInputWithoutTimeOutTest : public ScriptedMachine,
                                    public ::testing::WithParamInterface<int16_t> {};

TEST_P(WaitInputWithoutTimeOutTest, WaitsForInputOnly) {
  // Past its first idle it reads no clock: the host sleeps without a deadline.
  host.EndAt(100);
  // Zero and negative seconds mean no time-out. Taken as a real one, they would be over at once,
  // and the call would return instead of throwing.
  EXPECT_THROW(WaitInput(GetParam()), ScriptEnded);
  EXPECT_TRUE(std::isinf(host.lastIdleUntil));
  EXPECT_LE(host.Now(), kClockTick);
}

TEST_P(WaitInputWithoutTimeOutTest, EndsWithTheFirstKeyHoweverLate) {
  host.Key(50, "x");
  host.EndAt(100);
  WaitInput(GetParam());
  EXPECT_DOUBLE_EQ(host.Now(), 50);
  EXPECT_TRUE(machine.keys.empty());  // used up
}

// The last value is the smallest an int16_t holds; its negative does not fit the type.
INSTANTIATE_TEST_SUITE_P(Cases, WaitInputWithoutTimeOutTest,
                         ::testing::Values(int16_t{0}, int16_t{-1}, int16_t{-32768}));

struct WaitCase {
  const char* name;
  std::vector<Input> inputs;
  int16_t seconds;
  double endsAt;
  friend std::ostream& operator<<(std::ostream& os, const WaitCase& c) { return os << c.name; }
};

class WaitInputTest : public ScriptedMachine, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitInputTest, EndsOnAKeyAClickOrTheTimeOut) {
  Script(host, GetParam().inputs);
  host.EndAt(60);
  WaitInput(GetParam().seconds);
  EXPECT_NEAR(host.Now(), GetParam().endsAt, kClockTick);
  EXPECT_TRUE(machine.keys.empty());  // a key that ended it is used up
}

// Clicks follow the same rule as in ReadMouseOrKey: states 1, 3, 0 end the wait at 1.2, while 2, 0
// and 3, 0 let it run to its time-out at 3. A press that is never released does not hold the
// time-out up: it still ends at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitInputTest,
    ::testing::Values(WaitCase{"Key", {K(1.5, "k")}, 10, 1.5},
                      WaitCase{"Click", {B(2, 1), B(2.05, 0)}, 10, 2.05},
                      WaitCase{"PressAloneDoesNotEndIt", {B(2, 1)}, 5, 5},
                      WaitCase{"KeyWhileLeftIsDown", {B(2, 1), K(2.5, "k")}, 10, 2.5},
                      WaitCase{"RightClickDoesNotEndIt", {B(1, 2), B(1.1, 0)}, 3, 3},
                      WaitCase{"BothTogetherDoNotEndIt", {B(1, 3), B(1.1, 0)}, 3, 3},
                      WaitCase{"LeftThenRightAdded", {B(1, 1), B(1.1, 3), B(1.2, 0)}, 3, 1.2}));

// Even with a time-out set, a key already waiting ends the call before any time passes.
TEST_F(InputWaitTest, WaitInputUsesUpTheFirstOfTwoKeysTypedBeforeAndLeavesTheSecond) {
  machine.PushKey("a");
  machine.PushKey("b");
  WaitInput(5);
  EXPECT_EQ(host.Now(), 0.0);
  EXPECT_EQ(PollKey(), "b");
  EXPECT_TRUE(machine.keys.empty());
}

}  // namespace
}  // namespace bke
