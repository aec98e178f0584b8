#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace bke {

namespace {

// Whole clock ticks since midnight at host time `t`.
double TicksAt(double t) { return std::floor((machine.host->TimeOfDayAtStart() + t) / kClockTick); }

// What the clock reads at tick `ticks`.
float ClockAt(double ticks) { return static_cast<float>(ticks * kClockTick); }

// The host time at which the clock reads tick `ticks` (a tick after now).
double TickTime(double ticks) {
  // The boundary in host time. Added back to the time of day it can round to
  // a hair below the boundary; step up to the first time at which the clock
  // does read that tick, or an idle poll that lands there would find the
  // tick before again and the clock would stand still.
  const double timeOfDay = machine.host->TimeOfDayAtStart();
  double t = ticks * kClockTick - timeOfDay;
  while (TicksAt(t) < ticks) {
    // One step of the sum's precision: a step of t's own would be far
    // smaller than the sum can show when the time of day is large.
    const double sum = timeOfDay + t;
    t += std::nextafter(sum, HUGE_VAL) - sum;
  }
  return t;
}

// The host time at which the clock next reads a new tick.
double NextTickTime(Host& host) { return TickTime(TicksAt(host.Now()) + 1); }

}  // namespace

float ReadClock() {
  machine.clockRead = true;
  return ClockAt(TicksAt(machine.host->Now()));
}

void Idle() {
  Host& host = *machine.host;
  const bool timed = machine.clockRead;
  machine.clockRead = false;
  machine.mouse.BeginWait(true);
  // Inside a loop that ends by the clock, the ticks before its deadline
  // would only wake it to find the clock short and idle again.
  host.Idle(timed ? std::max(NextTickTime(host), machine.clockDeadline)
                  : std::numeric_limits<double>::infinity(),
            machine);
  if (machine.quitRequested) throw QuitRequest{};
}

ClockDeadline::ClockDeadline(float t0, float seconds) : outer_(machine.clockDeadline) {
  // The clock only rises, so the condition, once it holds, holds at every
  // later tick: find the first tick at which it holds, from an estimate.
  const auto past = [&](double ticks) { return ClockAt(ticks) - t0 > seconds; };
  double ticks = std::floor((static_cast<double>(t0) + seconds) / kClockTick);
  while (past(ticks - 1)) --ticks;
  while (!past(ticks)) ++ticks;
  // An idle always waits for a tick after its own, as it did when it woke
  // at every tick: Idle takes the later of the two.
  machine.clockDeadline = TickTime(ticks);
}

ClockDeadline::~ClockDeadline() { machine.clockDeadline = outer_; }

}  // namespace bke
