#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/desktop/desktop_settings.h"
#include "host/desktop/picture_directory.h"
#include "host/desktop/picture_file.h"
#include "host/desktop/quit_watchdog.h"
#include "host/desktop/quoted_text.h"
#include "host/desktop/title_feedback.h"
#include "host/input/time_of_day.h"
#include "host/picture/first_frame_trace.h"
#include "host/picture/picture_fit.h"
#include "host/picture/pointer_arrow.h"
#include "host/picture/present_pacing.h"
#include "host/png/rgba_png.h"
#include "host/png/screen_png.h"
#include "host/sdl/display_loss.h"
#include "host/sdl/key_translation.h"
#include "host/sdl/monotonic_clock.h"
#include "host/sdl/sdl_speaker.h"
#include "host/sdl/wayland/wayland_pointer.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/window_picture.h"
#include "host/sdl/x11/x11_error_catch.h"
#include "host/sdl/x11/x11_event_wait.h"
#include "host/sdl/x11/x11_window_size.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace bke {

namespace {

constexpr int kWidth = GraphicsScreen::kWidth;
constexpr int kHeight = GraphicsScreen::kHeight;
// How often a sleep in WaitUntil looks at the window system's events: about
// once a display frame, which is soon enough for a closed window or a
// signal. Every look costs a round of its event pump (about 0.1 ms under X11).
constexpr double kPumpInterval = 0.016;
// How far the game's time may run ahead of the real one on waits that only
// pace tones: a little more than one sound effect's 50 tones (85.8 ms), so
// that an effect costs one sleep, while a long tone is slept as it goes and
// a quit never waits long.
constexpr double kMostOwed = 0.1;
// How long a window manager has to carry out a change of full screen.
constexpr double kFullscreenWait = 0.5;

// Video drivers that SDL tries on its own but that show nothing: without a
// display SDL would quietly settle on "offscreen". Wayland without a runtime
// directory cannot connect and only complains on standard error.
bool ShowsNothing(const std::string& driver) {
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") return true;
  if (driver == "wayland") {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const bool absolute = display && display[0] == '/';
    return !absolute && !std::getenv("WAYLAND_SOCKET") && !std::getenv("XDG_RUNTIME_DIR");
  }
  return false;
}

// Starts the video subsystem on a driver that shows a window. A driver the
// user chose through SDL_VIDEODRIVER is taken as it is. On failure gives the
// line that says why, in SDL's words: a dead X server, a wrong DISPLAY and a
// misspelt driver are each told apart from having no display at all.
std::string StartVideo() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  const std::string displayNamed = display && *display ? std::string(display) : "";
  if (chosen && *chosen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
    return "bke: cannot start SDL's video driver \"" + QuotedText(chosen) + "\"" +
           (displayNamed.empty() ? "" : " (DISPLAY=" + QuotedText(displayNamed) + ")") + ": " +
           QuotedText(SDL_GetError(), kQuotedPathLength);
  }
  std::string said;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (ShowsNothing(name)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
    said += (said.empty() ? "" : "; ") + name + ": " + SDL_GetError();
  }
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (displayNamed.empty() && (!wayland || !*wayland)) {
    return "bke: no display found (DISPLAY is not set; set it or SDL_VIDEODRIVER)";
  }
  const std::string named = displayNamed.empty() ? std::string(wayland) : displayNamed;
  return "bke: cannot open the display " + QuotedText(named) +
         " (SDL said: " + QuotedText(said, kQuotedPathLength) + ")";
}

// The window's icon from the launcher's; none when it does not decode.
void SetWindowIcon(SDL_Window* window) {
  const std::optional<RgbaPicture> icon = DecodeRgbaPng(WindowIconPng());
  if (!icon) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon->argb.data()), icon->width, icon->height, 32,
      icon->width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

class SdlHost final : public Host {
 public:
  explicit SdlHost(const GlyphTable* font) : font_(font) {}
  ~SdlHost() override;
  bool Open(const SettingsLayer& options);

  // The game's time: the real one, or the end of a wait still owed.
  double Now() override { return std::max(Clock(), owedUntil_); }
  double TimeOfDayAtStart() override { return timeOfDay_; }
  void Idle(double until, Machine& m) override;
  // Owes the wait, or sleeps through it when it is long or something is to
  // be shown before it ends.
  void WaitUntil(double t, Machine& m) override;
  void StartTone(double at, int hz, double seconds) override {
    speaker_->StartTone(at, hz, seconds);
  }
  void Silence(double at) override { speaker_->Silence(at); }

 private:
  // The real time since the start.
  double Clock() const { return MonotonicSeconds() - start_; }
  // Sleeps off the time owed: the game's time is the real one again.
  void PayDebt() const { SleepUntilMonotonic(start_ + owedUntil_); }
  // Sleeps until t, after what is owed, looking at the events about once a
  // frame and presenting when due; returns early once a quit is requested.
  void SleepUntil(double t, Machine& m);
  // When the window next has something to show (+infinity for nothing).
  double ShowDueAt(const Machine& m) const;
  // Waits up to `seconds` for an event and handles it.
  void WaitForEvent(Machine& m, double seconds);
  // Gathers the window system's events, then handles them.
  // Both give whether any event came.
  bool HandleEvents(Machine& m);
  bool HandleQueued(Machine& m);
  // Delivers what came while a wait was owed; whether anything came.
  bool HandleOwedInput(Machine& m);
  void Handle(const SDL_Event& e, Machine& m);
  void HandleKey(const SDL_KeyboardEvent& key, Machine& m);
  void SetButton(int button, bool down, int wx, int wy, Machine& m);
  void ToggleFullscreen();
  // Keeps and tells a change of full screen once the window shows it;
  // `timeUp`: it has had its time, and what did not change is told so.
  void SettleFullscreen(bool timeUp);
  bool CoversItsDisplay() const;
  void ToggleMute();
  void ToggleScaling();
  void SavePicture(const Machine& m);
  // Says what a host key did on standard error and, for a few seconds, in
  // the window's title, and keeps a change in the settings file.
  void Tell(const std::string& message);
  void Remember(const SettingsLayer& change);
  void UpdateTitle();

  // Opens the window when the game first shows its graphics screen: until
  // then it is on the text screen of the terminal it was started from, and
  // an error report there comes with no window open. A window that cannot
  // be opened ends the program with status 1.
  void OpenWindow();
  PictureRect Picture(int w, int h) const { return FitPicture(w, h, scaling_); }
  // The window's size in the window system's points, in which the pointer
  // moves, and in the pixels the picture is drawn in: twice as many on a
  // Wayland output of scale 2.
  WindowSize Points() const;
  WindowSize Pixels() const { return picture_->PixelSize(window_); }
  ScreenPoint ScreenPointAt(int wx, int wy) const;
  // The pointer at the size of the picture's pixels.
  void FitCursor();
  // When the next present is due; never before the window is open.
  double PresentDueAt(const Machine& m) const {
    return window_ ? pacing_.DueAt(m) : std::numeric_limits<double>::infinity();
  }

  // When a present is due: never when nothing changed, otherwise one
  // display frame after the last present.
  void PresentIfDue(Machine& m);
  void UpdatePointer(const Machine& m);
  void MakeCursor(int scale);
  // True, and a quit requested as closing the window does, once another
  // client has destroyed the X11 window: nothing touches it after.
  bool WindowGone(Machine& m);

  double start_ = 0;  // CLOCK_MONOTONIC at the start
  double timeOfDay_ = 0;
  double nextPump_ = 0;          // when a sleep in WaitUntil next looks at the events
  double owedUntil_ = 0;         // the end of the waits owed
  bool owedSinceInput_ = false;  // a wait was owed since input was last looked at
  std::optional<DesktopSettings> settings_;
  int windowScale_ = 1;
  Scaling scaling_ = Scaling::kSharp;
  TitleFeedback title_;
  const GlyphTable* font_;
  std::string caption_;  // what the bars say in full screen
  double titleChangesAt_ = std::numeric_limits<double>::infinity();
  std::optional<bool> fullscreenAsked_;  // full screen (or a window) asked, not yet seen
  double fullscreenAskedAt_ = 0;
  FirstFrameTrace firstFrameTrace_;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPicture> picture_;
  std::unique_ptr<X11EventWait> x11Wait_;  // null: SDL's own wait
  bool windowGone_ = false;
  SDL_Cursor* cursor_ = nullptr;
  int cursorScale_ = 0;
  std::unique_ptr<WaylandPointer> waylandPointer_;  // null: SDL's pointer image
  bool cursorShown_ = true;
  std::unique_ptr<SdlSpeaker> speaker_;

  // What the window shows now.
  PresentPacing pacing_;

  uint16_t buttons_ = 0;
};

SdlHost::~SdlHost() {
  SetQuitWake(nullptr);
  PayDebt();  // what follows (the closing screen) keeps its time
  speaker_.reset();
  x11Wait_.reset();
  picture_.reset();
  waylandPointer_.reset();
  // SDL would ask the X server about a destroyed window, and end the
  // program on the error; the server frees what was ours as the process
  // ends.
  if (windowGone_) return;
  if (cursor_) SDL_FreeCursor(cursor_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlHost::Open(const SettingsLayer& options) {
  start_ = MonotonicSeconds();
  timeOfDay_ = LocalSecondsSinceMidnight();

  std::vector<std::string> warnings;
  settings_.emplace(std::getenv, options, warnings);
  const HostSettings& settings = settings_->current();
  scaling_ = settings.scaling;
  // The window's name for the desktop, the Wayland app_id and X11's
  // WM_CLASS, is the desktop entry's (bke.desktop), so that the desktop
  // finds its launcher and icon. SDL 2.26 takes both from the environment
  // when its video starts, not from SDL_HINT_APP_NAME; a value set there
  // already is left as it is.
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", BKE_APP_ID, 0);
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", BKE_APP_ID, 0);
  // SIGINT and SIGTERM are the watchdog's (quit_watchdog.h), not SDL's; a
  // signal wakes SDL's own wait with a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SetQuitWake([] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const std::string noVideo = StartVideo();
  if (noVideo.empty()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11") EndWhenX11ConnectionBreaks();
    SDL_Rect usable{0, 0, kWidth, kHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    windowScale_ = WindowScale(settings.scale, usable.w, usable.h, warnings);
  }
  for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  if (!noVideo.empty()) {
    std::fprintf(stderr, "%s\n", noVideo.c_str());
    return false;
  }
  // The speaker places tones on the real clock.
  speaker_ = std::make_unique<SdlSpeaker>(settings.volume, [this] { return Clock(); });
  if (settings.muted) speaker_->SetMuted(true);
  return true;
}

void SdlHost::OpenWindow() {
  // In the output's own pixels where the window system counts in larger
  // points (Wayland at a scale above 1), so that the picture stays sharp.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_->current().fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth * windowScale_, kHeight * windowScale_, flags);
  if (window_) {
    ForgiveErrorsOfDestroyedWindow(window_);
    picture_ = OpenWindowPicture(window_);
  }
  if (!picture_) {
    std::fprintf(stderr, "bke: cannot open the window: %s\n", SDL_GetError());
    throw ProgramEnd{1};
  }
  x11Wait_ = OpenX11EventWait(window_);
  SetWindowIcon(window_);
  SDL_SetWindowMinimumSize(window_, kWidth / 4, kHeight / 4);
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    pacing_.SetFramePeriod(1.0 / mode.refresh_rate);
  }
  SDL_StartTextInput();
  // The driver starts with the pointer hidden. Under Wayland SDL's stays
  // hidden for good, and a pointer of the host's own shows the arrow.
  SDL_ShowCursor(SDL_DISABLE);
  cursorShown_ = false;
  waylandPointer_ = OpenWaylandPointer(window_);
  FitCursor();
}

WindowSize SdlHost::Points() const {
  WindowSize size;
  SDL_GetWindowSize(window_, &size.w, &size.h);
  return size;
}

ScreenPoint SdlHost::ScreenPointAt(int wx, int wy) const {
  const WindowSize pixels = Pixels();
  return WindowToScreen(wx, wy, Picture(pixels.w, pixels.h), Points(), pixels);
}

void SdlHost::FitCursor() {
  const WindowSize pixels = Pixels();
  const WindowSize points = Points();
  if (waylandPointer_) {
    // In the output's pixels, at the window's buffer scale.
    const int bufferScale =
        points.w > 0 ? std::max(1, static_cast<int>(std::lround(double(pixels.w) / points.w))) : 1;
    waylandPointer_->Fit(CursorScale(Picture(pixels.w, pixels.h)), bufferScale);
    return;
  }
  // SDL 2.26 shows a pointer image in window points (Wayland's buffer scale
  // 1), so its scale is the picture's in points.
  MakeCursor(CursorScale(Picture(pixels.w, pixels.h), points, pixels));
}

void SdlHost::MakeCursor(int scale) {
  if (scale == cursorScale_) return;
  std::vector<uint32_t> pixels = ArrowPixels(scale);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kArrowWidth * scale, kArrowHeight * scale, 32,
      kArrowWidth * scale * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  // A server short of memory refuses a large cursor: the last one stays.
  SDL_Cursor* cursor = nullptr;
  const bool made = WithoutX11Errors(window_, [&] {
    cursor = SDL_CreateColorCursor(surface, 0, 0);
    if (cursor) SDL_SetCursor(cursor);
  });
  SDL_FreeSurface(surface);
  if (!made) {
    WithoutX11Errors(window_, [&] {
      if (cursor_) SDL_SetCursor(cursor_);
      if (cursor) SDL_FreeCursor(cursor);
    });
    return;
  }
  if (!cursor) return;
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = cursor;
  cursorScale_ = scale;
}

void SdlHost::Idle(double until, Machine& m) {
  // Input that came during the sound ends the idle at once, as it would
  // have ended a sleeping one.
  if (HandleOwedInput(m)) {
    PresentIfDue(m);
    return;
  }
  PayDebt();
  // No look at the queue first: the wait begins with one. The pointer and
  // the picture are brought up to date before it, as it may be long.
  UpdatePointer(m);
  PresentIfDue(m);
  if (m.quitRequested) return;
  speaker_->Housekeep(Clock());
  // Without a deadline (until = +infinity) only input, a due present or the
  // speaker's housekeeping wakes the host: nothing each clock tick.
  const double now = Clock();
  const double wake =
      std::min({until, PresentDueAt(m), titleChangesAt_, speaker_->HousekeepingDueAt()});
  if (wake > now) {
    WaitForEvent(m, wake - now);
  } else {
    HandleEvents(m);
  }
  PresentIfDue(m);
}

// The speaker's wait for the tone before is the only caller: between two
// tones of an effect nothing can be seen or read, so the wait is owed and
// the tone scheduled at its time, and the next wait, present or input pays
// for all of it at once. A picture or pointer changed before the tones is
// still shown when it is due, the debt being paid up to then.
void SdlHost::WaitUntil(double t, Machine& m) {
  if (m.quitRequested) return;
  const double showAt = std::max(owedUntil_, ShowDueAt(m));
  if (showAt < t) SleepUntil(showAt, m);
  if (t - Clock() > kMostOwed) {
    SleepUntil(t, m);
  } else {
    owedUntil_ = std::max(owedUntil_, t);
    owedSinceInput_ = true;
  }
}

bool SdlHost::HandleOwedInput(Machine& m) {
  if (!owedSinceInput_) return false;
  owedSinceInput_ = false;
  PayDebt();
  // What came while the wait was owed came while the game was busy
  // sounding and read no mouse: a click made then is not kept for the
  // polling loop this idle belongs to, a button still held is seen down.
  m.mouse.BeginWait(false);
  const bool came = HandleEvents(m);
  m.mouse.BeginWait(true);
  return came;
}

void SdlHost::SleepUntil(double t, Machine& m) {
  PayDebt();
  for (;;) {
    // The events are looked at every few milliseconds, not at every turn.
    if (Clock() >= nextPump_) {
      HandleEvents(m);
      nextPump_ = Clock() + kPumpInterval;
    }
    UpdatePointer(m);
    PresentIfDue(m);
    // A quit request must not sit out a long tone.
    if (m.quitRequested || Clock() >= t) return;
    SleepUntilMonotonic(start_ + std::min({t, nextPump_, PresentDueAt(m)}));
  }
}

double SdlHost::ShowDueAt(const Machine& m) const {
  // The window opens with the graphics screen; the pointer follows its
  // counter at once.
  if (!window_) return m.textMode ? std::numeric_limits<double>::infinity() : 0;
  if ((m.mouse.visibility == 0) != cursorShown_) return 0;
  return PresentDueAt(m);
}

void SdlHost::WaitForEvent(Machine& m, double seconds) {
  // A signal that came before the host could be woken for it.
  if (QuitSignalled()) {
    HandleQueued(m);
    return;
  }
  // Whole milliseconds, rounded up so that a wait for the next clock tick
  // does not wake just before it and spin; -1 waits without a time-out. The
  // wait gathers what the window system has sent; the queue is then
  // emptied without asking it again.
  const int ms = std::isinf(seconds) ? -1
                                     : static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0,
                                                                   static_cast<double>(INT_MAX)));
  if (x11Wait_) {
    if (!x11Wait_->Wait(ms)) {
      WindowGone(m);
      return;
    }
  } else {
    SDL_WaitEventTimeout(nullptr, ms);
  }
  HandleQueued(m);
}

bool SdlHost::HandleEvents(Machine& m) {
  if (WindowGone(m)) return false;
  SDL_PumpEvents();
  return HandleQueued(m);
}

bool SdlHost::WindowGone(Machine& m) {
  if (!windowGone_ && x11Wait_ && x11Wait_->WindowDestroyed()) {
    windowGone_ = true;
    m.RequestQuit();
  }
  return windowGone_;
}

bool SdlHost::HandleQueued(Machine& m) {
  // SDL_PollEvent would ask the window system again for every event.
  SDL_Event e;
  bool came = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Handle(e, m);
    came = true;
  }
  if (QuitSignalled()) m.RequestQuit();
  // After SDL's events: an entry's image comes after SDL's.
  if (waylandPointer_) waylandPointer_->Dispatch();
  UpdatePointer(m);
  return came;
}

void SdlHost::Handle(const SDL_Event& e, Machine& m) {
  if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) {
    speaker_->InputCame(Clock());
  }
  switch (e.type) {
    case SDL_QUIT:
      if (WaylandConnectionBroken(window_)) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        TellDisplayGone(name && *name ? name : "wayland-0", "the compositor closed the connection");
        throw ProgramEnd{1};
      }
      m.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          m.RequestQuit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // perhaps to another output scale
          FitCursor();
          pacing_.ShowAgain();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          pacing_.ShowAgain();
          break;
        case SDL_WINDOWEVENT_ENTER:  // SDL has cleared the pointer's image
          if (waylandPointer_) waylandPointer_->SdlEntered();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKey(e.key, m);
      break;
    case SDL_TEXTINPUT:
      for (const std::string& key : TextToKeys(e.text.text)) m.PushKey(key);
      break;
    case SDL_MOUSEMOTION: {
      const ScreenPoint p = ScreenPointAt(e.motion.x, e.motion.y);
      m.MovePointer(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      SetButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y, m);
      break;
    default:
      break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key, Machine& m) {
  const SDL_Keycode code = key.keysym.sym;
  const uint16_t mod = key.keysym.mod;
  switch (HostKeyOf(code, mod)) {
    case HostKey::kToggleFullscreen:
      if (!key.repeat) ToggleFullscreen();
      return;
    case HostKey::kSavePicture:
      if (!key.repeat) SavePicture(m);
      return;
    case HostKey::kToggleMute:
      if (!key.repeat) ToggleMute();
      return;
    case HostKey::kToggleScaling:
      if (!key.repeat) ToggleScaling();
      return;
    case HostKey::kNone:
      break;
  }
  // Keys with a character come again as text input; these do not.
  const std::string entry = KeyWithoutCharacter(code, mod);
  if (!entry.empty()) m.PushKey(entry);
}

void SdlHost::SetButton(int button, bool down, int wx, int wy, Machine& m) {
  uint16_t bit = 0;
  if (button == SDL_BUTTON_LEFT) bit = 1;
  if (button == SDL_BUTTON_RIGHT) bit = 2;
  if (button == SDL_BUTTON_MIDDLE) bit = 4;
  if (!bit) return;
  const ScreenPoint p = ScreenPointAt(wx, wy);
  m.MovePointer(p.x, p.y);
  const uint16_t state = down ? (buttons_ | bit) : (buttons_ & ~bit);
  if (state == buttons_) return;
  buttons_ = state;
  m.ChangeButtons(state);  // one entry per change, so that no click is lost
}

void SdlHost::ToggleFullscreen() {
  const bool full = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Tell(std::string("cannot change to ") + (full ? "full screen" : "a window") + ": " +
         SDL_GetError());
    return;
  }
  pacing_.ShowAgain();
  // The window manager makes the change, or not (there may be none): it is
  // kept and told once the window has taken its new size.
  fullscreenAsked_ = full;
  fullscreenAskedAt_ = Clock();
  titleChangesAt_ = std::min(titleChangesAt_, fullscreenAskedAt_ + kFullscreenWait);
}

bool SdlHost::CoversItsDisplay() const {
  SDL_Rect display{};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (const auto size = X11WindowSize(window_)) std::tie(w, h) = *size;
  return SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0 &&
         w == display.w && h == display.h;
}

void SdlHost::SettleFullscreen(bool timeUp) {
  if (!fullscreenAsked_) return;
  const bool full = *fullscreenAsked_;
  if (CoversItsDisplay() != full) {
    if (!timeUp) return;
    fullscreenAsked_.reset();
    // SDL counts the window as changed: put its idea back to what is.
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Tell(std::string("cannot change to ") + (full ? "full screen" : "a window") +
         ": the window manager did not do it");
    return;
  }
  fullscreenAsked_.reset();
  SettingsLayer change;
  change.fullscreen = full;
  Remember(change);
  Tell(full ? "full screen" : "in a window");
}

void SdlHost::ToggleMute() {
  speaker_->SetMuted(!speaker_->Muted());
  SettingsLayer change;
  change.muted = speaker_->Muted();
  Remember(change);
  Tell(speaker_->Muted() ? "sound off" : "sound on");
}

void SdlHost::ToggleScaling() {
  scaling_ = scaling_ == Scaling::kSharp ? Scaling::kFill : Scaling::kSharp;
  FitCursor();
  pacing_.ShowAgain();
  SettingsLayer change;
  change.scaling = scaling_;
  Remember(change);
  Tell(scaling_ == Scaling::kSharp ? "sharp scaling (whole factors)" : "scaled to fill");
}

void SdlHost::SavePicture(const Machine& m) {
  std::vector<std::string> warnings;
  const PictureDirectory directory = ChoosePictureDirectory(std::getenv, warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  PictureFile file = ClaimPictureFile(directory.path);
  if (!WritePictureFile(file, EncodeScreenPng(m.screen))) {
    Tell("cannot save a picture in " +
         (directory.fallback ? QuotedPath(directory.path) : std::string("the current directory")) +
         ": " + file.error);
    return;
  }
  // In the current directory the name alone; elsewhere where it went.
  Tell("saved " + (directory.fallback ? QuotedPath(file.path) : file.path.substr(2)));
}

void SdlHost::Tell(const std::string& message) {
  std::fprintf(stderr, "bke: %s\n", message.c_str());
  title_.Show(message, Clock());
  titleChangesAt_ = 0;  // at once
}

void SdlHost::Remember(const SettingsLayer& change) {
  const std::string warning = settings_->Remember(change);
  if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
}

void SdlHost::UpdateTitle() {
  const double now = Clock();
  if (fullscreenAsked_) SettleFullscreen(now >= fullscreenAskedAt_ + kFullscreenWait);
  if (now < titleChangesAt_) return;
  SDL_SetWindowTitle(window_, title_.Title(now).c_str());
  titleChangesAt_ = title_.ChangesAt(now);
  // Full screen hides the title: the bars say it, drawn with the picture.
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  const std::string caption = full && font_ ? title_.Message(now) : std::string();
  if (caption != caption_) {
    caption_ = caption;
    pacing_.ShowAgain();
  }
  if (fullscreenAsked_) {
    titleChangesAt_ = std::min(titleChangesAt_, fullscreenAskedAt_ + kFullscreenWait);
  }
}

void SdlHost::PresentIfDue(Machine& m) {
  if (!window_) {
    if (m.textMode) return;
    OpenWindow();
  }
  if (windowGone_) return;
  UpdateTitle();
  // When not yet due, the next Idle or WaitUntil wakes for it.
  const double now = Clock();
  if (!pacing_.Due(m, now)) return;
  // The text screen is not shown in the window: it goes to standard output
  // when the program ends.
  const WindowSize pixels = Pixels();
  const PictureRect fit = Picture(pixels.w, pixels.h);
  const bool whole = pacing_.Whole(m);
  if (whole)
    picture_->SetCaption(font_ ? LayOutBarCaption(caption_, pixels, fit, *font_) : BarCaption{});
  const bool shown = picture_->Show(m, whole, fit);
  firstFrameTrace_.Shown();
  m.screen.dirty.Clear();
  pacing_.Shown(m, now);
  // What the window missed is no longer marked: the next present is whole.
  if (!shown) pacing_.ShowAgain();
}

void SdlHost::UpdatePointer(const Machine& m) {
  const bool show = m.mouse.visibility == 0;
  if (show == cursorShown_ || windowGone_) return;
  if (waylandPointer_) {
    waylandPointer_->Show(show);
  } else {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  }
  cursorShown_ = show;
}

}  // namespace

std::unique_ptr<Host> OpenSdlHost(const SettingsLayer& options, const GlyphTable* font) {
  auto host = std::make_unique<SdlHost>(font);
  if (!host->Open(options)) return nullptr;
  return host;
}

}  // namespace bke
