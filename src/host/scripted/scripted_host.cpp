#include "host/scripted/scripted_host.h"

#include <algorithm>

#include "platform/machine.h"

namespace bke {

void ScriptedHost::Add(Event e) {
  // Keep the events sorted by time, a new one after those of the same time.
  auto pos = std::upper_bound(events_.begin() + next_, events_.end(), e.at,
                              [](double t, const Event& ev) { return t < ev.at; });
  events_.insert(pos, std::move(e));
}

void ScriptedHost::Key(double at, const std::string& key) { Add({at, Kind::kKey, key}); }

void ScriptedHost::Type(double at, const std::string& characters) {
  for (char c : characters) Key(at, std::string(1, c));
}

void ScriptedHost::Move(double at, int x, int y) { Add({at, Kind::kMove, {}, x, y}); }

void ScriptedHost::Buttons(double at, uint16_t state) {
  Event e{at, Kind::kButtons, {}};
  e.buttons = state;
  Add(e);
}

void ScriptedHost::Click(double at, int x, int y) {
  Move(at, x, y);
  Buttons(at, 1);
  Buttons(at + 0.05, 0);
}

double ScriptedHost::LastEventTime() const { return events_.empty() ? 0 : events_.back().at; }

void ScriptedHost::Deliver(Machine&, double upTo) {
  while (next_ < events_.size() && events_[next_].at <= upTo) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Kind::kKey:
        PushKey(e.key);
        break;
      case Kind::kMove:
        MovePointer(e.x, e.y);
        break;
      case Kind::kButtons:
        ChangeButtons(e.buttons);
        break;
    }
    if (onEvent_) onEvent_();
  }
}

void ScriptedHost::Poll(Machine& m) { Deliver(m, now_); }

void ScriptedHost::Idle(Machine& m, double until) {
  double t = until;
  if (next_ < events_.size()) t = std::min(t, events_[next_].at);
  if (t > endAt_) throw ScriptEnded{};
  now_ = std::max(now_, t);
  Deliver(m, now_);
}

void ScriptedHost::WaitUntil(double t, Machine& m) {
  if (t > endAt_) throw ScriptEnded{};
  now_ = std::max(now_, t);
  Deliver(m, now_);
}

}  // namespace bke
