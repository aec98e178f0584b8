#pragma once

namespace bke {

// One tick of the PC clock: 65536 periods of the 1193180 Hz timer, about 1/18.2 s.
inline constexpr double kClockTick = 65536.0 / 1193180.0;

// Seconds since midnight, in steps of one clock tick. The local time of day
// at start plus the time since, so a wait never breaks at midnight.
float ReadClock();

// Lets the host idle until the next clock tick or the next input, whichever
// comes first. The polling loops of the game call this when a poll found
// nothing, instead of spinning.
void Idle();

}  // namespace bke
