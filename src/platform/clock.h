#pragma once

namespace bke {

// One tick of the PC clock: 65536 periods of the 1193180 Hz timer, about 1/18.2 s.
inline constexpr double kClockTick = 65536.0 / 1193180.0;

// Seconds since midnight, in steps of one clock tick. The local time of day
// at start plus the time since, so a wait never breaks at midnight.
float ReadClock();

// Lets the host idle when a poll found nothing, instead of spinning. A loop
// that has read the clock since its last idle depends on time: it idles
// until the next clock tick or the next input, whichever comes first. A loop
// that has not (the menu, a turn, a help page) can only be ended by input,
// so the host sleeps until input arrives, without a deadline.
void Idle();

}  // namespace bke
