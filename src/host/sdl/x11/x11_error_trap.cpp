#include "host/sdl/x11/x11_error_trap.h"

#include <optional>

#include "host/sdl/x11/x11_error_catch.h"

namespace bke {

namespace {

// The trap made last that lives now, on the thread that draws; each one
// knows the trap before it.
X11ErrorTrap* innermost = nullptr;

// Spans of requests not yet answered past that a trap keeps at most.
constexpr size_t kMostSpans = 64;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display),
      spans_{{NextRequest(display), 0}},
      previous_(XSetErrorHandler(&Handle)),
      outer_(innermost) {
  innermost = this;
}

X11ErrorTrap::~X11ErrorTrap() {
  // Errors still on their way belong to this trap's requests: they are
  // waited for before the handler goes back.
  Pause();
  ForgetAnswered();
  if (!spans_.empty()) XSync(display_, False);
  XSetErrorHandler(previous_);
  innermost = outer_;
}

void X11ErrorTrap::Pause() {
  if (spans_.empty() || spans_.back().end != 0) return;
  spans_.back().end = NextRequest(display_);
  if (spans_.back().end == spans_.back().first) spans_.pop_back();
  // The server's answers come with its events; on a connection that hears
  // none for long, a round trip now and then keeps the list short.
  ForgetAnswered();
  if (spans_.size() > kMostSpans) XSync(display_, False);
}

void X11ErrorTrap::Resume() {
  if (spans_.empty() || spans_.back().end != 0) spans_.push_back({NextRequest(display_), 0});
}

int X11ErrorTrap::Check() {
  XSync(display_, False);
  return TakeError();
}

int X11ErrorTrap::Arrived() { return TakeError(); }

int X11ErrorTrap::TakeError() {
  ForgetAnswered();
  const int error = error_;
  error_ = 0;
  return error;
}

void X11ErrorTrap::ForgetAnswered() {
  // An error comes before anything the server sends about a later request,
  // so a span that ends at or before the last request the server is known
  // to have answered can bring no more.
  const unsigned long answered = LastKnownRequestProcessed(display_);
  std::erase_if(spans_, [&](const Span& s) { return s.end != 0 && s.end <= answered + 1; });
}

bool X11ErrorTrap::Owns(Display* display, unsigned long serial) const {
  if (display != display_) return false;
  for (const Span& s : spans_) {
    if (serial >= s.first && (s.end == 0 || serial < s.end)) return true;
  }
  return false;
}

int X11ErrorTrap::Handle(Display* display, XErrorEvent* error) {
  for (X11ErrorTrap* trap = innermost; trap; trap = trap->outer_) {
    if (trap->Owns(display, error->serial)) {
      if (!trap->error_) trap->error_ = error->error_code;
      return 0;
    }
    // The handler from before this trap, unless it is the trap before.
    if (trap->previous_ != &Handle) return trap->previous_ ? trap->previous_(display, error) : 0;
  }
  return 0;
}

bool WithoutX11Errors(SDL_Window* window, const std::function<void()>& requests) {
  const std::optional<X11Window> x11 = window ? X11WindowOf(window) : std::nullopt;
  if (!x11) {
    requests();
    return true;
  }
  X11ErrorTrap trap(x11->display);
  requests();
  return trap.Check() == 0;
}

}  // namespace bke
