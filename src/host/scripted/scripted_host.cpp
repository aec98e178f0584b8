#include "host/scripted/scripted_host.h"

#include <algorithm>

#include "platform/machine.h"

namespace bke {

void ScriptedHost::Add(Event e) {
  // Keep the events sorted by time, a new one after those of the same time.
  auto pos = std::upper_bound(events_.begin(), events_.end(), e.at,
                              [](double t, const Event& ev) { return t < ev.at; });
  events_.insert(pos, std::move(e));
}

ScriptedHost::Event ScriptedHost::At(double at, Kind kind) {
  Event e;
  e.at = at;
  e.kind = kind;
  return e;
}

void ScriptedHost::Key(double at, const std::string& key) {
  Event e = At(at, Kind::kKey);
  e.key = key;
  Add(std::move(e));
}

void ScriptedHost::Type(double at, const std::string& characters) {
  for (char c : characters) Key(at, std::string(1, c));
}

void ScriptedHost::Move(double at, int x, int y) {
  Event e = At(at, Kind::kMove);
  e.x = x;
  e.y = y;
  Add(std::move(e));
}

void ScriptedHost::Buttons(double at, uint16_t state) {
  Event e = At(at, Kind::kButtons);
  e.buttons = state;
  Add(std::move(e));
}

void ScriptedHost::Call(double at, std::function<void()> probe) {
  Event e = At(at, Kind::kCall);
  e.probe = std::move(probe);
  Add(std::move(e));
}

void ScriptedHost::Click(double at, int x, int y) {
  Move(at, x, y);
  Buttons(at, 1);
  Buttons(at + 0.05, 0);
}

double ScriptedHost::LastEventTime() const { return events_.empty() ? 0 : events_.back().at; }

void ScriptedHost::Deliver(Machine&, double upTo) {
  while (!events_.empty() && events_.front().at <= upTo) {
    const Event e = std::move(events_.front());
    events_.pop_front();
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
      case Kind::kCall:
        e.probe();
        break;
    }
    if (onEvent_) onEvent_();
  }
}

void ScriptedHost::Poll(Machine& m) { Deliver(m, now_); }

void ScriptedHost::Idle(Machine& m, double until) {
  double t = until;
  if (!events_.empty()) t = std::min(t, events_.front().at);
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
