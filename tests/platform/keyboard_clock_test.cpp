#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "mouse/mouse.h"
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

// A host that counts its idles.
class CountingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  void Idle(double until, Machine& m) override {
    ++idles;
    ScriptedHost::Idle(until, m);
  }
  int idles = 0;
};

struct DeadlineCase {
  double timeOfDay;
  float seconds;
  double startsAt;  // host time of the loop's start
  friend std::ostream& operator<<(std::ostream& os, const DeadlineCase& c) {
    return os << std::setprecision(10) << c.timeOfDay << " for " << c.seconds << " s from "
              << c.startsAt;
  }
};

class ClockDeadlineTest : public ::testing::TestWithParam<DeadlineCase> {};

// The loop of the match end's steps, on a fresh host: the host time it ends
// at and its idles.
std::pair<double, int> WaitPast(const DeadlineCase& c, bool withDeadline) {
  CountingHost host(c.timeOfDay);
  ResetMachine(host);
  host.WaitUntil(c.startsAt, machine);
  const float t0 = ReadClock();
  std::optional<ClockDeadline> deadline;
  if (withDeadline) deadline.emplace(t0, c.seconds);
  while (ReadClock() - t0 <= c.seconds) Idle();
  return {host.Now(), host.idles};
}

TEST_P(ClockDeadlineTest, OneIdleEndsAtTheTickThatTheTickByTickWaitEndedAt) {
  const auto [tickByTick, ticks] = WaitPast(GetParam(), false);
  const auto [slept, idles] = WaitPast(GetParam(), true);
  EXPECT_EQ(slept, tickByTick);  // exactly, not nearly
  EXPECT_EQ(idles, 1);
  EXPECT_GE(ticks, static_cast<int>(GetParam().seconds / kClockTick));
}

// Times of day where the single-precision clock rounds coarsely (near
// midnight its steps are 1/128 s) and loops that start on, just after and
// just before a tick.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockDeadlineTest,
    ::testing::Values(DeadlineCase{43200, 0.7f, 0}, DeadlineCase{43200, 1, 0.03},
                      DeadlineCase{43200, 3, 0.0549}, DeadlineCase{43200, 5, 0.0001},
                      DeadlineCase{0, 0.7f, 0}, DeadlineCase{0, 1, 0.02},
                      DeadlineCase{3600.5, 3, 0.01}, DeadlineCase{86398, 3, 0.04},
                      DeadlineCase{86399.99, 5, 0}, DeadlineCase{50000.02, 0.7f, 0.05},
                      DeadlineCase{86000.7, 30, 0.001}, DeadlineCase{86399.99, 0.7f, 0.03}));

TEST_F(KeyboardTest, ADeadlineEndsWithItsLoop) {
  // A key typed before ends the timed wait without an idle; the poll that
  // follows, with the clock read, still wakes at the next tick and not at
  // the wait's deadline.
  machine.PushKey("x");
  WaitInput(1);
  EXPECT_EQ(host.Now(), 0.0);
  EXPECT_EQ(PollKey(), "");
  EXPECT_LE(host.lastIdleUntil, kClockTick);
  EXPECT_EQ(host.Now(), host.lastIdleUntil);
  // Nested deadlines: the outer one stands again once the inner one ends.
  const ClockDeadline outer(ReadClock(), 3);
  const double outerAt = machine.clockDeadline;
  {
    const ClockDeadline inner(ReadClock(), 1);
    EXPECT_LT(machine.clockDeadline, outerAt);
  }
  EXPECT_EQ(machine.clockDeadline, outerAt);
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
