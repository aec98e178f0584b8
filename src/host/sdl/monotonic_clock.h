// The desktop host's clock: CLOCK_MONOTONIC, the clock on which the kernel
// can also sleep to an absolute time (SDL's performance counter may run on
// CLOCK_MONOTONIC_RAW, on which it cannot).
#pragma once

namespace bke {

// Seconds on CLOCK_MONOTONIC.
double MonotonicSeconds();

// Sleeps until CLOCK_MONOTONIC reads `seconds`: one absolute sleep, so a
// run of short waits does not add up the lateness of each, and no core
// spins through a 1.7 ms tone. Returns at once when that time has passed.
void SleepUntilMonotonic(double seconds);

}  // namespace bke
