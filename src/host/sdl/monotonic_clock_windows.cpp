// The desktop host's clock on Windows: the performance counter, and waits
// to an absolute time on a high-resolution waitable timer. (mingw's
// clock_nanosleep returns at once for an absolute time, which would spin.)
#include <windows.h>

#include <cmath>

#include "host/sdl/monotonic_clock.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace bke {

namespace {

double CounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(frequency.QuadPart);
}

// The timer of the game's thread, which alone waits on it; a system
// without high-resolution timers (before Windows 10 1803) gives an ordinary
// one.
HANDLE WaitTimer() {
  thread_local const HANDLE timer = [] {
    HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                         TIMER_ALL_ACCESS);
    if (!made) made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    return made;
  }();
  return timer;
}

}  // namespace

double MonotonicSeconds() {
  static const double frequency = CounterFrequency();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

void SleepUntilMonotonic(double seconds) {
  const double left = seconds - MonotonicSeconds();
  if (!(left > 0)) return;
  // A relative due time, in 100 ns units (negative: from now).
  LARGE_INTEGER due{};
  due.QuadPart = -static_cast<LONGLONG>(std::ceil(left * 1e7));
  const HANDLE timer = WaitTimer();
  if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    WaitForSingleObject(timer, INFINITE);
  } else {
    Sleep(static_cast<DWORD>(std::ceil(left * 1000.0)));
  }
}

}  // namespace bke
