#pragma once

namespace bke {

// One tick of the PC clock: 65536 periods of the 1193180 Hz timer, about 1/18.2 s.
inline constexpr double kClockTick = 65536.0 / 1193180.0;

// Seconds since midnight, in steps of one clock tick. The local time of day
// at start plus the time since, so a wait never breaks at midnight.
float ReadClock();

// Lets the host idle when a poll found nothing, instead of spinning. A loop
// that has read the clock since its last idle depends on time: it idles
// until the next clock tick (in a ClockDeadline, the tick that ends the
// loop) or the next input, whichever comes first. A loop that has not (the
// menu, a turn, a help page) can only be ended by input, so the host sleeps
// until input arrives, without a deadline.
void Idle();

// Stands for a polling loop that ends once the clock has run more than
// `seconds` past `t0` (ReadClock() - t0 > seconds, in the same single
// precision), and lasts as long as the loop. While it stands, the loop's
// idle sleeps to the first tick at which that holds, or to input, instead of
// waking at every tick between, where the loop would only find the clock
// short of its mark and idle again. It ends with the loop: an idle after it
// (a loop that reads no clock, or a single poll) still wakes at the next
// tick when the clock was read, as that wake can be seen.
class ClockDeadline {
 public:
  ClockDeadline(float t0, float seconds);
  ~ClockDeadline();
  ClockDeadline(const ClockDeadline&) = delete;
  ClockDeadline& operator=(const ClockDeadline&) = delete;

 private:
  double outer_;  // the deadline of a loop around this one, if any
};

}  // namespace bke
