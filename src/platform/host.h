// The one seam between the emulated PC and the real machine beneath it.
// A host supplies time, delivers input into the Machine it is given (through
// Machine::PushKey, MovePointer, ChangeButtons and RequestQuit), presents
// that Machine's screen and sounds its speaker. The game never knows which
// host runs it.
#pragma once

namespace bke {

struct Machine;

class Host {
 public:
  virtual ~Host() = default;
  // Monotonic seconds since the program started: the game's time, which
  // counts a wait the host owes (see WaitUntil) as passed.
  virtual double Now() = 0;
  // Local seconds since midnight at the moment the program started.
  virtual double TimeOfDayAtStart() = 0;
  // Waits until input arrives or until time `until`, whichever comes first,
  // delivering input and presenting the screen when it has changed. This is
  // how an idle polling loop gives the core back. `until` may be +infinity
  // (std::numeric_limits<double>::infinity()): no deadline, sleep until input
  // arrives. A host still wakes meanwhile for its own due presents and
  // speaker housekeeping, and returns once a quit is requested.
  virtual void Idle(double until, Machine&) = 0;
  // The game's time reaches t. Only the speaker's wait for the tone before
  // calls it, so nothing can be seen or read until t: a host may owe the
  // wait and return at once, and sleep off what it owes, once, before
  // anything the player or the game can observe (a present, input delivered,
  // any other wait). It may return early once a quit is requested.
  virtual void WaitUntil(double t, Machine&) = 0;
  // Schedules a speaker tone: the timer divisor 1193180 div hz, from time
  // `at` for `seconds`.
  virtual void StartTone(double at, int hz, double seconds) = 0;
  // Silences the speaker from time `at`.
  virtual void Silence(double at) = 0;
};

}  // namespace bke
