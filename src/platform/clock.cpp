#include "platform/clock.h"

#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace bke {

namespace {

// Whole clock ticks since midnight at host time `t`.
double TicksAt(double t) { return std::floor((machine.host->TimeOfDayAtStart() + t) / kClockTick); }

// The host time at which the clock next reads a new tick.
double NextTickTime(Host& host) {
  const double tick = TicksAt(host.Now());
  // The boundary of the next tick in host time. Added back to the time of day
  // it can round to a hair below the boundary; step up to the first time at
  // which the clock does read the next tick, or an idle poll that lands there
  // would find the same tick again and the clock would stand still.
  const double timeOfDay = host.TimeOfDayAtStart();
  double nextTick = (tick + 1) * kClockTick - timeOfDay;
  while (TicksAt(nextTick) <= tick) {
    // One step of the sum's precision: a step of nextTick's own would be far
    // smaller than the sum can show when the time of day is large.
    const double sum = timeOfDay + nextTick;
    nextTick += std::nextafter(sum, HUGE_VAL) - sum;
  }
  return nextTick;
}

}  // namespace

float ReadClock() {
  machine.clockRead = true;
  return static_cast<float>(TicksAt(machine.host->Now()) * kClockTick);
}

void Idle() {
  Host& host = *machine.host;
  const bool timed = machine.clockRead;
  machine.clockRead = false;
  machine.mouse.BeginWait(true);
  host.Idle(timed ? NextTickTime(host) : std::numeric_limits<double>::infinity(), machine);
  if (machine.quitRequested) throw QuitRequest{};
}

}  // namespace bke
