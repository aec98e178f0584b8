// The SDL host with a benchmark's hand on it: before every call of the game
// the benchmark's Step plays its input in and watches the game, so that a
// figure is taken inside the real game on the real host, with no window
// events to wait for.
#pragma once

#include <algorithm>
#include <memory>

#include "game/program.h"
#include "host/sdl/sdl_host.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace bke {

class SteppedHost : public Host {
 public:
  explicit SteppedHost(std::unique_ptr<Host> host) : host_(std::move(host)) {}

  double Now() override { return host_->Now(); }
  double TimeOfDayAtStart() override { return host_->TimeOfDayAtStart(); }
  void Idle(double until, Machine& m) override {
    const double next = Step(m);
    // Input played in here is no window event that would end the wait, so
    // while some is pending the host only looks at its events and presents
    // (an idle until now), as a real click wakes it; otherwise it wakes for
    // the benchmark's next step at the latest.
    const bool pending = !m.keys.empty() || m.mouse.ChangePending();
    host_->Idle(pending ? host_->Now() : std::min(until, next), m);
  }
  void WaitUntil(double t, Machine& m) override {
    Step(m);
    host_->WaitUntil(t, m);
  }
  void StartTone(double at, int hz, double seconds) override {
    Step(machine);  // the one call that is given no Machine
    host_->StartTone(at, hz, seconds);
  }
  void Silence(double at) override { host_->Silence(at); }

 protected:
  // Plays in what is due and looks at the game; returns the host time of
  // the next thing it will do (+infinity for nothing).
  virtual double Step(Machine& m) = 0;

 private:
  std::unique_ptr<Host> host_;
};

// Opens the SDL host and plays the game on it from the start under the hand
// of a T, a SteppedHost, with the data files of the source tree; gives the T
// for its figures, or null when the host cannot be opened.
template <typename T>
std::unique_ptr<T> PlayGameUnder() {
  std::unique_ptr<Host> sdl = OpenSdlHost();
  if (!sdl) return nullptr;
  auto host = std::make_unique<T>(std::move(sdl));
  ResetMachine(*host);
  machine.programDir = BKE_SOURCE_DIR "/data";
  RunBke();
  return host;
}

}  // namespace bke
