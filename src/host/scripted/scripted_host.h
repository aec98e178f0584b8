// The test host: a virtual clock that jumps instead of sleeping, a timed
// script of keys, pointer moves and button changes, and a record of every
// tone. A whole match runs in milliseconds, the same way every time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "host/input/input_event.h"
#include "platform/host.h"

namespace bke {

// The virtual time has passed the end the test allowed: the script is over.
struct ScriptEnded {};

class ScriptedHost : public Host {
 public:
  struct Tone {
    double start;
    int hz;
    double seconds;
  };

  // `timeOfDay`: local seconds since midnight at the start (noon by default).
  explicit ScriptedHost(double timeOfDay = 43200.0) : timeOfDay_(timeOfDay) {}

  // The script. Times are virtual seconds since the start; events at the
  // same time keep the order in which they were added.
  void Key(double at, const std::string& key);          // one character, or code 0 and a scan code
  void Type(double at, const std::string& characters);  // one key per character, all at `at`
  void Move(double at, int x, int y);
  void Buttons(double at, uint16_t state);
  // Moves to (x, y), presses the left button and releases it 50 ms later.
  void Click(double at, int x, int y);
  // Runs `probe` at that time, from inside whatever wait the game is in: a
  // test looks at the screen and the state there.
  void Call(double at, std::function<void()> probe);
  // A wait that has to idle beyond this time ends the run with ScriptEnded,
  // as does an idle without a deadline once no event is left to end it.
  void EndAt(double t) { endAt_ = t; }
  // Owing: WaitUntil, which only paces tones, delivers nothing and runs no
  // probe, as the desktop and web hosts owe that wait and deliver the input
  // that came meanwhile at the next idle. Off by default: the waits then
  // deliver what is due, as a host that sleeps through them would.
  void Owe(bool owing) { owing_ = owing; }
  // Called after each scripted event has been delivered.
  void OnEvent(std::function<void()> f) { onEvent_ = std::move(f); }

  // The time of the last event still to come (0 when there is none).
  double LastEventTime() const;
  bool ScriptDone() const { return events_.empty(); }
  const std::vector<Tone>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  double silencedAt = -1;  // when the speaker was last silenced
  // The deadline of the last idle: +infinity when the game waited for
  // input alone.
  double lastIdleUntil = 0;

  double Now() override { return now_; }
  double TimeOfDayAtStart() override { return timeOfDay_; }
  void Idle(double until, Machine& m) override;
  void WaitUntil(double t, Machine& m) override;
  void StartTone(double at, int hz, double seconds) override {
    tones_.push_back({at, hz, seconds});
  }
  void Silence(double at) override { silencedAt = at; }

 private:
  // Input for the machine, or a probe to run when `probe` is set.
  struct Event {
    double at = 0;
    InputEvent input;
    std::function<void()> probe;
  };
  void Add(double at, InputEvent input, std::function<void()> probe = {});
  void Deliver(Machine& m, double upTo);

  double timeOfDay_;
  double now_ = 0;
  double endAt_ = std::numeric_limits<double>::infinity();
  bool owing_ = false;
  bool owed_ = false;         // a wait was owed since input was last delivered
  std::deque<Event> events_;  // the events still to come, by time
  std::vector<Tone> tones_;
  std::function<void()> onEvent_;
};

}  // namespace bke
