#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "support/fixtures.h"

namespace bke {
namespace {

using KeyboardTest = ScriptedMachine;

TEST_F(KeyboardTest, PollKeyHandsOutKeysOldestFirstAndUsesThemUp) {
  machine.PushKey("a");
  machine.PushKey(std::string("\0K", 2));
  machine.PushKey("\x1b");
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), std::string("\0K", 2));
  EXPECT_EQ(PollKey(), "\x1b");
  EXPECT_TRUE(machine.keys.empty());
}

TEST_F(KeyboardTest, BufferHoldsFifteenKeysAndDropsTheSixteenth) {
  const std::string typed = "abcdefghijklmnopq";  // 17 keys
  for (char c : typed) machine.PushKey(std::string(1, c));
  std::string read;
  while (!machine.keys.empty()) read += PollKey();
  EXPECT_EQ(read, typed.substr(0, 15));
  // Once there is room again, keys are taken.
  machine.PushKey("z");
  EXPECT_EQ(PollKey(), "z");
}

TEST_F(KeyboardTest, ScriptedKeysArriveWhenTheirTimeHasCome) {
  host.Key(1.0, "x");
  host.Key(1.0, std::string("\0M", 2));
  std::string k;
  while ((k = PollKey()).empty()) {
  }
  EXPECT_EQ(k, "x");
  EXPECT_DOUBLE_EQ(host.Now(), 1.0);
  EXPECT_EQ(PollKey(), std::string("\0M", 2));
}

class IdlePollTest : public ::testing::TestWithParam<double> {};

TEST_P(IdlePollTest, LetsTheClockMoveOnByOneTickEveryTime) {
  // Each idle poll advances the virtual clock to the next tick, for as long
  // as one likes: the clock never stalls on a rounding of the tick boundary.
  ScriptedHost host(GetParam());
  ResetMachine(host);
  for (int i = 0; i < 20000; ++i) {
    const float before = ReadClock();
    const double now = host.Now();
    EXPECT_EQ(PollKey(), "");
    ASSERT_GT(host.Now(), now) << "poll " << i;
    ASSERT_LT(host.Now() - now, kClockTick + 1e-9) << "poll " << i;  // no tick skipped
    ASSERT_NEAR(ReadClock() - before, kClockTick, 0.01) << "poll " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, IdlePollTest,
                         ::testing::Values(0.0, 43200.0, 3600.5, 86000.7, 86399.99));

TEST_F(KeyboardTest, PollRightAfterAButtonChangeWasHandedOutDoesNotIdle) {
  // The loop acts on that change at this moment: the pointer must not move on.
  machine.mouse.changeHandedOut = true;
  host.Move(0.01, 5, 5);
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(host.Now(), 0.0);
  EXPECT_EQ(PollKey(), "");  // the next empty poll idles again
  EXPECT_DOUBLE_EQ(host.Now(), 0.01);
}

TEST_F(KeyboardTest, AnIdlePollWaitsForTheNextTickOnlyWhenTheLoopReadsTheClock) {
  // A loop that has read the clock since its last idle depends on time and
  // wakes at the next tick; one that has not can only be ended by input, so
  // the host may sleep without a deadline until the input comes.
  host.Key(2.0, "x");
  ReadClock();
  EXPECT_EQ(PollKey(), "");
  EXPECT_NEAR(ClockTicks(host.lastIdleUntil), std::round(ClockTicks(host.lastIdleUntil)), 1e-6);
  EXPECT_LE(host.lastIdleUntil, kClockTick);
  EXPECT_EQ(host.Now(), host.lastIdleUntil);
  EXPECT_EQ(PollKey(), "x");  // no clock read since that idle: no deadline
  EXPECT_TRUE(std::isinf(host.lastIdleUntil));
  EXPECT_DOUBLE_EQ(host.Now(), 2.0);  // woken by the key itself
}

struct ClockCase {
  double timeOfDay;
  friend std::ostream& operator<<(std::ostream& os, const ClockCase& c) {
    return os << std::setprecision(10) << c.timeOfDay;
  }
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, CountsWholeTicksFromTheTimeOfDayAtStart) {
  ScriptedHost host(GetParam().timeOfDay);
  ResetMachine(host);
  const double tod = GetParam().timeOfDay;
  const double startTicks = std::floor(tod / kClockTick);
  EXPECT_EQ(ReadClock(), static_cast<float>(startTicks * kClockTick));
  EXPECT_LE(ReadClock(), tod);
  EXPECT_GT(ReadClock(), tod - kClockTick);
  // Through a run of ticks the clock reads whole ticks and never falls back,
  // not even past midnight: waits compare differences only.
  for (int i = 1; i <= 200; ++i) {
    const double next = (startTicks + i) * kClockTick - tod;
    host.WaitUntil(next + 1e-7, machine);
    EXPECT_EQ(ReadClock(), static_cast<float>((startTicks + i) * kClockTick)) << "tick " << i;
    host.WaitUntil(next + kClockTick * 0.99, machine);
    EXPECT_EQ(ReadClock(), static_cast<float>((startTicks + i) * kClockTick)) << "tick " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockTest,
                         ::testing::Values(ClockCase{0.0}, ClockCase{43200.0}, ClockCase{3600.5},
                                           ClockCase{86395.0}));

TEST(ClockTickTest, IsSixtyFiveThousandTimerPeriods) {
  EXPECT_DOUBLE_EQ(kClockTick, 65536.0 / 1193180.0);
  EXPECT_NEAR(1 / kClockTick, 18.2, 0.01);
}

}  // namespace
}  // namespace bke
