#include "platform/speaker.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/rounding.h"

namespace bke {

namespace {

// How late a host may wake from the wait for the tone before and still have
// the next tone follow on seamlessly: well above the jitter of a desktop's
// sleep, well below any pause the game makes between two sounds.
constexpr double kLateWake = 0.010;

}  // namespace

void PlayTone(int hz, float duration) {
  if (duration < 0 || duration >= 65535.5f || hz < 37 || hz > 32767) {
    throw PlatformError{"Illegal function call", "PlayTone"};
  }
  Host& host = *machine.host;
  if (duration == 0) {
    host.Silence(host.Now());
    machine.toneEnd = std::min(machine.toneEnd, host.Now());
    return;
  }
  // The duration counts in units of 1/22 tick; the note timer then runs for
  // one and a half periods a unit.
  const long n = std::min(RoundHalfEven(duration * 22.0f), 65535L);
  if (n == 0) return;
  const long periods = std::min(n + n / 2, 65535L);
  if (host.Now() < machine.toneEnd) {
    machine.mouse.BeginWait(false);  // a sounding game polls no mouse
    host.WaitUntil(machine.toneEnd, machine);
  }
  if (machine.quitRequested) throw QuitRequest{};
  // A tone that follows its predecessor starts where that one ended, so a
  // run of tones plays back to back without drift, even when the host woke a
  // little late from the wait; after a longer pause it starts now.
  const double now = host.Now();
  const double start = now - machine.toneEnd < kLateWake ? machine.toneEnd : now;
  const double seconds = periods * kNotePeriod;
  host.StartTone(start, hz, seconds);
  machine.toneEnd = start + seconds;
}

}  // namespace bke
