#include "platform/clock.h"

#include <cmath>

#include "host/host.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace bke {

namespace {

double Ticks() { return (machine.host->TimeOfDayAtStart() + machine.host->Now()) / kClockTick; }

}  // namespace

float ReadClock() { return static_cast<float>(std::floor(Ticks()) * kClockTick); }

void Idle() {
  Host& host = *machine.host;
  const double nextTick = (std::floor(Ticks()) + 1) * kClockTick - host.TimeOfDayAtStart();
  host.Idle(machine, nextTick);
  if (machine.quitRequested) throw QuitRequest{};
}

}  // namespace bke
