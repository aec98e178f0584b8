#include "host/sdl/monotonic_clock.h"

#include <cmath>
#include <ctime>

namespace bke {

double MonotonicSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SleepUntilMonotonic(double seconds) {
  if (!(seconds > MonotonicSeconds())) return;
  double whole = 0;
  const double fraction = std::modf(seconds, &whole);
  timespec until{};
  until.tv_sec = static_cast<time_t>(whole);
  until.tv_nsec = static_cast<long>(fraction * 1e9);
  if (until.tv_nsec > 999999999) until.tv_nsec = 999999999;
  // A signal (SIGTERM asks the game to end) breaks the sleep early; the
  // caller looks at its events and the time again in any case.
  ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace bke
