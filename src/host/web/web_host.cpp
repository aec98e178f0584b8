#include "host/web/web_host.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "host/input/input_event.h"
#include "host/input/time_of_day.h"
#include "host/picture/picture_fit.h"
#include "host/picture/picture_pixels.h"
#include "host/picture/pointer_arrow.h"
#include "host/picture/present_pacing.h"
#include "host/web/web_keys.h"
#include "host/web/web_page.h"
#include "host/web/web_picture.h"
#include "host/web/web_speaker.h"
#include "platform/machine.h"

namespace bke {

namespace {

constexpr int kWidth = GraphicsScreen::kWidth;
constexpr int kHeight = GraphicsScreen::kHeight;
// Browsers refuse cursor images above 128 by 128 pixels.
constexpr int kMaxPointerScale = 128 / kArrowHeight;
// How far the game's time may run ahead of the real one on waits that only
// pace tones: a little more than one sound effect's 50 tones (85.8 ms), so
// that an effect costs one timer, while a long tone is slept as it goes.
// Timers are late by a millisecond or more and wait at least 4 ms when they
// follow each other closely: one timer a tone would make the tones late.
constexpr double kMostOwed = 0.1;

class WebHost final : public Host {
 public:
  WebHost();
  ~WebHost() override;

  // The game's time: the real one, or the end of a wait still owed.
  double Now() override {
    const double clock = Clock();
    HandOverTonesIfDue(clock);
    return std::max(clock, owedUntil_);
  }
  double TimeOfDayAtStart() override { return timeOfDay_; }
  void Idle(double until, Machine& m) override;
  // Owes the wait, or sleeps through it when it is long or something is to
  // be shown before it ends.
  void WaitUntil(double t, Machine& m) override;
  void StartTone(double at, int hz, double seconds) override {
    const double clock = Clock();
    HandOverTonesIfDue(clock);
    speaker_.StartTone(clock, at, hz, seconds);
  }
  void Silence(double at) override { speaker_.Silence(at); }

 private:
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* self);
  static EM_BOOL OnFullscreen(int type, const EmscriptenFullscreenChangeEvent* e, void* self);
  // The real time since the start.
  double Clock() const { return emscripten_get_now() / 1000.0 - start_; }
  // Yields to the browser, whose events arrive meanwhile, then delivers
  // their input.
  void Sleep(double until, bool wakeOnInput, Machine& m);
  // Sleeps off the time owed, if any.
  void PayDebt();
  // The speaker's kept tones go to the page before every sleep, and when
  // the game's thread, busy, comes back to the host near their time.
  void HandOverTonesIfDue(double clock) {
    if (speaker_.HandOverDue(clock)) speaker_.HandOver();
  }
  // The picture's rectangle and the screen pixel under a point of the viewport.
  void MeasureScreen();
  ScreenPoint ScreenPointAt(long clientX, long clientY) const;
  // The pointer to a point of the viewport, and a driver button (its bit) up
  // or down there; one entry per change, so that no click is lost.
  void PointerAt(long clientX, long clientY);
  void SetButton(uint16_t bit, bool down);

  void PresentIfDue(Machine& m);
  void Present(Machine& m);
  // The pointer's visibility or size differs from what the page shows.
  bool PointerChanged(const Machine& m) const;
  void UpdatePointer(const Machine& m);

  double start_ = 0;
  double timeOfDay_ = 0;
  double owedUntil_ = 0;         // the end of the waits owed
  bool owedSinceInput_ = false;  // a wait was owed since input was last delivered
  WebSpeaker speaker_;

  PageBox box_;
  PictureRect picture_;  // within box_
  uint16_t buttons_ = 0;
  long finger_ = -1;  // the touch that holds the left button down, or -1
  // The page's input, in order, from its events until the game's thread
  // has its turn again.
  std::deque<InputEvent> input_;

  std::array<uint32_t, kWidth * kHeight> rgba_{};
  PresentPacing pacing_;

  bool pointerShown_ = false;
  int pointerScale_ = 0;
};

WebHost::WebHost() {
  start_ = emscripten_get_now() / 1000.0;
  timeOfDay_ = LocalSecondsSinceMidnight();
  MeasureScreen();
  PageSetPointer(nullptr, 0, 0);  // the driver starts with the pointer hidden
  const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(document, this, true, &WebHost::OnKey);
  // Presses count on the screen area only, so that a click on the page's
  // own button is not also one in the game; moves and releases anywhere.
  emscripten_set_mousedown_callback("#area", this, true, &WebHost::OnMouse);
  emscripten_set_mouseup_callback(document, this, true, &WebHost::OnMouse);
  emscripten_set_mousemove_callback(document, this, true, &WebHost::OnMouse);
  // A touch stays with the element it began on.
  emscripten_set_touchstart_callback("#area", this, true, &WebHost::OnTouch);
  emscripten_set_touchmove_callback("#area", this, true, &WebHost::OnTouch);
  emscripten_set_touchend_callback("#area", this, true, &WebHost::OnTouch);
  emscripten_set_touchcancel_callback("#area", this, true, &WebHost::OnTouch);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::OnResize);
  // Full screen moves the picture even where the window keeps its size.
  emscripten_set_fullscreenchange_callback(document, this, true, &WebHost::OnFullscreen);
}

WebHost::~WebHost() {
  PayDebt();  // what follows (the closing screen) keeps its time
  emscripten_html5_remove_all_event_listeners();
  speaker_.Silence(Now());
}

EM_BOOL WebHost::OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
  const KeyMeaning meaning =
      MeaningOf({e->key, e->shiftKey != 0, e->ctrlKey != 0, e->altKey != 0, e->metaKey != 0});
  switch (meaning.kind) {
    case KeyMeaning::Kind::kToggleFullscreen:
      if (!e->repeat) PageToggleFullscreen();
      break;
    case KeyMeaning::Kind::kGame:
      static_cast<WebHost*>(self)->input_.push_back(InputEvent::Key(meaning.entry));
      PageWake();
      break;
    case KeyMeaning::Kind::kBrowser:
      break;
  }
  return meaning.preventDefault;
}

EM_BOOL WebHost::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& host = *static_cast<WebHost*>(self);
  host.PointerAt(e->clientX, e->clientY);
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button < 3) {
    // DOM buttons: 0 left, 1 middle, 2 right; the driver's bits: left 0, right 1, middle 2.
    static constexpr uint16_t kBits[3] = {1, 4, 2};
    host.SetButton(kBits[e->button], type == EMSCRIPTEN_EVENT_MOUSEDOWN);
  }
  PageWake();
  // A press on the screen would otherwise select text or move the focus.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

// A tap plays as a click of the left button where the finger is: the first
// finger down presses it, and lifting that finger releases it; other
// fingers do nothing.
EM_BOOL WebHost::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& host = *static_cast<WebHost*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && host.finger_ < 0) host.finger_ = t.identifier;
    if (t.identifier != host.finger_) continue;
    host.PointerAt(t.clientX, t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      host.SetButton(1, true);
    } else if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
      host.SetButton(1, false);
      host.finger_ = -1;
    }
  }
  PageWake();
  // Keeps the browser from making mouse events of the tap as well, which
  // would click a second time.
  return true;
}

void WebHost::PointerAt(long clientX, long clientY) {
  MeasureScreen();  // cheap, and never out of date
  const ScreenPoint p = ScreenPointAt(clientX, clientY);
  input_.push_back(InputEvent::Move(p.x, p.y));
}

void WebHost::SetButton(uint16_t bit, bool down) {
  const uint16_t state = down ? (buttons_ | bit) : (buttons_ & ~bit);
  if (state == buttons_) return;
  buttons_ = state;
  input_.push_back(InputEvent::Buttons(state));
}

EM_BOOL WebHost::OnResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<WebHost*>(self)->MeasureScreen();
  PageWake();  // the pointer follows the picture's new scale
  return false;
}

EM_BOOL WebHost::OnFullscreen(int, const EmscriptenFullscreenChangeEvent*, void* self) {
  return OnResize(0, nullptr, self);
}

void WebHost::MeasureScreen() {
  box_ = PageScreenBox();
  picture_ = FitPicture(static_cast<int>(std::lround(box_.width)),
                        static_cast<int>(std::lround(box_.height)));
}

ScreenPoint WebHost::ScreenPointAt(long clientX, long clientY) const {
  return WindowToScreen(static_cast<int>(clientX - std::lround(box_.left)),
                        static_cast<int>(clientY - std::lround(box_.top)), picture_);
}

void WebHost::Sleep(double until, bool wakeOnInput, Machine& m) {
  // Input that came while a sleep could not end for it (paying a debt)
  // ends this one at once: the browser has its turn, and the input is
  // delivered.
  if (wakeOnInput && !input_.empty()) until = Clock();
  speaker_.HandOver();
  PageSleep((start_ + until) * 1000.0, wakeOnInput);
  for (; !input_.empty(); input_.pop_front()) input_.front().DeliverTo(m);
}

void WebHost::PayDebt() {
  if (owedUntil_ <= Clock()) return;
  // Input ends no debt; it waits for the next sleep to be delivered.
  speaker_.HandOver();
  PageSleep((start_ + owedUntil_) * 1000.0, false);
  owedUntil_ = 0;
}

// The page's events are handled only while the game sleeps. The picture is
// shown only just before a sleep, the one time at which the browser can
// paint it; a picture drawn meanwhile would cost time and never be seen.
void WebHost::Idle(double until, Machine& m) {
  // Input that came while a wait was owed came while the game was busy
  // sounding and read no mouse: a click made then is not kept for the
  // polling loop this idle belongs to, a button still held is seen down.
  // Having come, it ends the idle at once, as it would a sleeping one.
  if (owedSinceInput_) {
    owedSinceInput_ = false;
    PayDebt();
    m.mouse.BeginWait(false);
    const bool came = !input_.empty();
    for (; !input_.empty(); input_.pop_front()) input_.front().DeliverTo(m);
    m.mouse.BeginWait(true);
    if (came) return;
  }
  PayDebt();
  UpdatePointer(m);
  PresentIfDue(m);
  // Every idle gives the browser a turn, however soon `until` is; input
  // ends the sleep early. With no deadline (`until` infinite) and nothing
  // to present, only input wakes the page.
  Sleep(std::min(until, pacing_.DueAt(m)), true, m);
  UpdatePointer(m);
}

// The speaker's wait for the tone before is the only caller: between two
// tones of an effect nothing can be seen or read, so the wait is owed and
// the tone scheduled at its time, and the next sleep pays for all of it at
// once. A picture changed before the tones is still shown when it is due,
// the debt being paid up to then: the browser paints it in the sleep that
// soon follows, as owing takes no time.
void WebHost::WaitUntil(double t, Machine& m) {
  if (m.quitRequested) return;
  double clock = Clock();
  HandOverTonesIfDue(clock);
  const double showAt = std::max(owedUntil_, PointerChanged(m) ? 0 : pacing_.DueAt(m));
  if (showAt < t) {
    PayDebt();
    if (showAt > Clock()) Sleep(showAt, false, m);
    UpdatePointer(m);
    PresentIfDue(m);
    clock = Clock();
  }
  if (t - clock > kMostOwed) {
    PayDebt();
    Sleep(t, false, m);
  } else {
    owedUntil_ = std::max(owedUntil_, t);
    owedSinceInput_ = true;
  }
}

void WebHost::PresentIfDue(Machine& m) {
  // When not yet due, the next sleep ends in time for it.
  const double now = Clock();
  if (!pacing_.Due(m, now)) return;
  Present(m);
  pacing_.Shown(m, now);
}

void WebHost::Present(Machine& m) {
  // The text screen is not shown on the canvas: the page shows it when the
  // program ends. The canvas takes RGBA bytes: red first in memory. Only
  // what screen memory marks as changed is converted and handed over: a
  // mark or a bar is a small part of the picture, and the page's canvases
  // then copy and scale that part alone.
  std::vector<PageRect> parts;
  if (pacing_.Whole(m)) {
    ConvertPicture(m, PixelOrder::kAbgr, rgba_.data(), static_cast<int>(kWidth * sizeof(uint32_t)));
    parts.push_back({0, 0, kWidth, kHeight});
  } else {
    const PictureColours colours = ColoursOf(m);
    for (const ScreenRect& r : m.screen.dirty) {
      ConvertPart(m, colours, r, rgba_.data());
      parts.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }
  }
  m.screen.dirty.Clear();
  PageShowPicture(reinterpret_cast<const uint8_t*>(rgba_.data()), parts.data(),
                  static_cast<int>(parts.size()), !m.textMode);
}

bool WebHost::PointerChanged(const Machine& m) const {
  const bool show = m.mouse.visibility == 0;
  const int scale = std::min(CursorScale(picture_), kMaxPointerScale);
  return show != pointerShown_ || (show && scale != pointerScale_);
}

void WebHost::UpdatePointer(const Machine& m) {
  if (!PointerChanged(m)) return;
  const bool show = m.mouse.visibility == 0;
  const int scale = std::min(CursorScale(picture_), kMaxPointerScale);
  if (show) {
    const std::vector<uint32_t> pixels = ArrowPixels(scale);
    PageSetPointer(pixels.data(), kArrowWidth * scale, kArrowHeight * scale);
  } else {
    PageSetPointer(nullptr, 0, 0);
  }
  pointerShown_ = show;
  pointerScale_ = scale;
}

}  // namespace

std::unique_ptr<Host> OpenWebHost() { return std::make_unique<WebHost>(); }

}  // namespace bke
