#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/common/first_frame_trace.h"
#include "host/common/host_settings.h"
#include "host/common/picture_file.h"
#include "host/common/picture_fit.h"
#include "host/common/picture_pixels.h"
#include "host/common/pointer_arrow.h"
#include "host/common/present_pacing.h"
#include "host/common/screen_png.h"
#include "host/common/time_of_day.h"
#include "host/sdl/key_translation.h"
#include "host/sdl/sdl_speaker.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace bke {

namespace {

constexpr int kWidth = GraphicsScreen::kWidth;
constexpr int kHeight = GraphicsScreen::kHeight;
constexpr const char* kTitle = "Boter, Kaas en Eieren";
// Longest sleep of WaitUntil between two looks at the event queue.
constexpr double kMaxSleep = 0.010;
// Longest sleep of Idle: one tick of the PC clock, the finest step at which
// an idle game looks at the time. Every wake-up costs a round of the window
// system's event pump (about 0.1 ms under X11), so waking every 10 ms as
// WaitUntil does would cost an idle game about 1% of a core by itself.
constexpr double kMaxIdle = kClockTick;
// WaitUntil spins through this last stretch: a sleep can overshoot.
constexpr double kSpin = 0.001;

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
// user chose through SDL_VIDEODRIVER is taken as it is.
bool StartVideo() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (ShowsNothing(name)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

class SdlHost final : public Host {
 public:
  SdlHost() = default;
  ~SdlHost() override;
  bool Open();

  double Now() override {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterHz_;
  }
  double TimeOfDayAtStart() override { return timeOfDay_; }
  void Idle(double until, Machine& m) override;
  void WaitUntil(double t, Machine& m) override;
  void StartTone(double at, int hz, double seconds) override {
    speaker_->StartTone(at, hz, seconds);
  }
  void Silence(double at) override { speaker_->Silence(at); }

 private:
  // Waits up to `seconds` for an event and handles it.
  void WaitForEvent(Machine& m, double seconds);
  // Gathers the window system's events, then handles them.
  void HandleEvents(Machine& m);
  void HandleQueued(Machine& m);
  void Handle(const SDL_Event& e, Machine& m);
  void HandleKey(const SDL_KeyboardEvent& key, Machine& m);
  void SetButton(int button, bool down, int wx, int wy, Machine& m);
  void ToggleFullscreen();
  void SavePicture(const Machine& m);

  // When a present is due: never when nothing changed, otherwise one
  // display frame after the last present.
  void PresentIfDue(Machine& m);
  void Present(const Machine& m);
  void UpdatePointer(const Machine& m);
  void MakeCursor(int scale);

  uint64_t counterStart_ = 0;
  double counterHz_ = 1;
  double timeOfDay_ = 0;
  HostSettings settings_;
  FirstFrameTrace firstFrameTrace_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int cursorScale_ = 0;
  bool cursorShown_ = true;
  std::unique_ptr<SdlSpeaker> speaker_;

  // What the window shows now.
  PresentPacing pacing_;

  uint16_t buttons_ = 0;
};

SdlHost::~SdlHost() {
  speaker_.reset();
  if (cursor_) SDL_FreeCursor(cursor_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlHost::Open() {
  counterStart_ = SDL_GetPerformanceCounter();
  counterHz_ = static_cast<double>(SDL_GetPerformanceFrequency());
  timeOfDay_ = LocalSecondsSinceMidnight();

  std::vector<std::string> warnings;
  settings_ = ReadHostSettings(std::getenv, warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());

  // SDL turns SIGINT and SIGTERM into SDL_QUIT, which ends the game the way
  // closing the window does.
  if (!StartVideo()) {
    std::fprintf(stderr, "bke: no display found (set DISPLAY or SDL_VIDEODRIVER)\n");
    return false;
  }

  int scale = settings_.scale;
  if (scale == 0) {
    SDL_Rect usable{0, 0, kWidth, kHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = DefaultScale(usable.w, usable.h);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A 640 by 480 picture shown only when it changes needs no GPU: the
  // software renderer, drawing straight into the window (without the GL
  // texture SDL would otherwise put beneath it), starts faster and keeps a
  // fraction of the memory. SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                             kHeight * scale, flags);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kWidth, kHeight);
  }
  if (!texture_) {
    std::fprintf(stderr, "bke: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kWidth / 4, kHeight / 4);
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    pacing_.SetFramePeriod(1.0 / mode.refresh_rate);
  }
  SDL_StartTextInput();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  MakeCursor(CursorScale(FitPicture(w, h)));
  // The driver starts with the pointer hidden.
  SDL_ShowCursor(SDL_DISABLE);
  cursorShown_ = false;

  speaker_ = std::make_unique<SdlSpeaker>(settings_.volume, [this] { return Now(); });
  return true;
}

void SdlHost::MakeCursor(int scale) {
  if (scale == cursorScale_) return;
  std::vector<uint32_t> pixels = ArrowPixels(scale);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kArrowWidth * scale, kArrowHeight * scale, 32,
      kArrowWidth * scale * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0);
  SDL_FreeSurface(surface);
  if (!cursor) return;
  SDL_SetCursor(cursor);
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = cursor;
  cursorScale_ = scale;
}

void SdlHost::Idle(double until, Machine& m) {
  // No look at the queue first: the wait begins with one.
  PresentIfDue(m);
  if (m.quitRequested) return;
  const double now = Now();
  const double wake = std::min({until, now + kMaxIdle, pacing_.DueAt(m)});
  if (wake > now) {
    WaitForEvent(m, wake - now);
  } else {
    HandleEvents(m);
  }
  PresentIfDue(m);
}

void SdlHost::WaitUntil(double t, Machine& m) {
  HandleEvents(m);
  for (;;) {
    PresentIfDue(m);
    // A quit request must not sit out a long tone.
    if (m.quitRequested) return;
    const double now = Now();
    if (now >= t) return;
    // Sleep in whole milliseconds, rounded down, while more than the spin
    // remains; a present due sooner than that waits up to a millisecond.
    const double presentIn = std::max(pacing_.DueAt(m) - now, 0.001);
    const double sleep = std::min({t - now - kSpin, kMaxSleep, presentIn});
    if (sleep >= 0.001) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(sleep * 1000.0));
      HandleQueued(m);
      continue;
    }
    // The last stretch on the clock alone: a sleep could overshoot it.
    while (Now() < t) {
    }
    HandleEvents(m);
  }
}

void SdlHost::WaitForEvent(Machine& m, double seconds) {
  // Whole milliseconds, rounded up so that a wait for the next clock tick
  // does not wake just before it and spin. The wait gathers what the window
  // system has sent; the queue is then emptied without asking it again.
  const int ms = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
  SDL_WaitEventTimeout(nullptr, ms);
  HandleQueued(m);
}

void SdlHost::HandleEvents(Machine& m) {
  SDL_PumpEvents();
  HandleQueued(m);
}

void SdlHost::HandleQueued(Machine& m) {
  // SDL_PollEvent would ask the window system again for every event.
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e, m);
  UpdatePointer(m);
}

void SdlHost::Handle(const SDL_Event& e, Machine& m) {
  switch (e.type) {
    case SDL_QUIT:
      m.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          m.RequestQuit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int w = 0, h = 0;
          SDL_GetWindowSize(window_, &w, &h);
          MakeCursor(CursorScale(FitPicture(w, h)));
          pacing_.ShowAgain();
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
          pacing_.ShowAgain();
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
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      const ScreenPoint p = WindowToScreen(e.motion.x, e.motion.y, FitPicture(w, h));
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
      if (!key.repeat) {
        speaker_->SetMuted(!speaker_->Muted());
        std::fprintf(stderr, "bke: sound %s\n", speaker_->Muted() ? "off" : "on");
      }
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
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const ScreenPoint p = WindowToScreen(wx, wy, FitPicture(w, h));
  m.MovePointer(p.x, p.y);
  const uint16_t state = down ? (buttons_ | bit) : (buttons_ & ~bit);
  if (state == buttons_) return;
  buttons_ = state;
  m.ChangeButtons(state);  // one entry per change, so that no click is lost
}

void SdlHost::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  pacing_.ShowAgain();
}

void SdlHost::SavePicture(const Machine& m) {
  PictureFile file = ClaimPictureFile(".");
  if (WritePictureFile(file, EncodeScreenPng(m.screen))) {
    std::fprintf(stderr, "bke: picture written to %s\n", file.path.substr(2).c_str());
  } else {
    std::fprintf(stderr, "bke: cannot write a picture file in the current directory\n");
  }
}

void SdlHost::PresentIfDue(Machine& m) {
  // When not yet due, the next Idle or WaitUntil wakes for it.
  const double now = Now();
  if (!pacing_.Due(m, now)) return;
  Present(m);
  pacing_.Shown(m, now);
}

void SdlHost::Present(const Machine& m) {
  // The text screen is not shown in the window: it goes to standard output
  // when the program ends.
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &target, &pitch) == 0) {
    ConvertPicture(m, PixelOrder::kArgb, target, pitch);
    SDL_UnlockTexture(texture_);
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PictureRect r = FitPicture(w, h);
  const SDL_Rect dest{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
  firstFrameTrace_.Shown();
}

void SdlHost::UpdatePointer(const Machine& m) {
  const bool show = m.mouse.visibility == 0;
  if (show == cursorShown_) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  cursorShown_ = show;
}

}  // namespace

std::unique_ptr<Host> OpenSdlHost() {
  auto host = std::make_unique<SdlHost>();
  if (!host->Open()) return nullptr;
  return host;
}

}  // namespace bke
