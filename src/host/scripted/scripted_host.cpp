#include "host/scripted/scripted_host.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"

namespace bke {

void ScriptedHost::Add(double at, InputEvent input, std::function<void()> probe) {
  // Keep the events sorted by time, a new one after those of the same time.
  auto pos = std::upper_bound(events_.begin(), events_.end(), at,
                              [](double t, const Event& ev) { return t < ev.at; });
  events_.insert(pos, Event{at, std::move(input), std::move(probe)});
}

void ScriptedHost::Key(double at, const std::string& key) { Add(at, InputEvent::Key(key)); }

void ScriptedHost::Type(double at, const std::string& characters) {
  for (char c : characters) Key(at, std::string(1, c));
}

void ScriptedHost::Move(double at, int x, int y) { Add(at, InputEvent::Move(x, y)); }

void ScriptedHost::Buttons(double at, uint16_t state) { Add(at, InputEvent::Buttons(state)); }

void ScriptedHost::Call(double at, std::function<void()> probe) { Add(at, {}, std::move(probe)); }

void ScriptedHost::Click(double at, int x, int y) {
  Move(at, x, y);
  Buttons(at, 1);
  Buttons(at + 0.05, 0);
}

double ScriptedHost::LastEventTime() const { return events_.empty() ? 0 : events_.back().at; }

void ScriptedHost::Deliver(Machine& m, double upTo) {
  while (!events_.empty() && events_.front().at <= upTo) {
    const Event e = std::move(events_.front());
    events_.pop_front();
    if (e.probe) {
      e.probe();
    } else {
      e.input.DeliverTo(m);
    }
    if (onEvent_) onEvent_();
  }
}

void ScriptedHost::Idle(double until, Machine& m) {
  // Input that came while a wait was owed came while the game was busy
  // sounding, reading no mouse: it is delivered as such, before this idle
  // starts keeping the button changes of a loop that polls, and having come,
  // it ends the idle at once.
  if (owed_) {
    owed_ = false;
    m.mouse.BeginWait(false);
    const bool came = !events_.empty() && events_.front().at <= now_;
    Deliver(m, now_);
    m.mouse.BeginWait(true);
    if (came) return;
  }
  lastIdleUntil = until;
  double t = until;
  if (!events_.empty()) t = std::min(t, events_.front().at);
  // Without a deadline and with no input to come the wait would never end.
  if (t > endAt_ || std::isinf(t)) throw ScriptEnded{};
  now_ = std::max(now_, t);
  Deliver(m, now_);
}

void ScriptedHost::WaitUntil(double t, Machine& m) {
  if (t > endAt_) throw ScriptEnded{};
  now_ = std::max(now_, t);
  if (owing_) {
    owed_ = true;
  } else {
    Deliver(m, now_);
  }
}

}  // namespace bke
