// gtest first: Xlib's header makes None a macro, which gtest's own names
// would meet.
#include <gtest/gtest.h>

#include "host/sdl/x11/x11_error_trap.h"
#include "host/sdl/x11/x11_window_gone.h"

#include <vector>

#include "host/own_xvfb.h"

namespace bke::testing {
namespace {

// The errors the handler from before the traps was given: SDL's, which
// ends the program on any.
std::vector<unsigned long> beforeGot;
int Before(Display*, XErrorEvent* e) {
  beforeGot.push_back(e->serial);
  return 0;
}

// The trap's tests: the handler from before is set as each begins.
class TrapOnOwnXvfb : public OwnXvfb {
 protected:
  void SetUp() override {
    OwnXvfb::SetUp();
    if (IsSkipped() || !display_) return;
    beforeGot.clear();
    previous_ = XSetErrorHandler(&Before);
  }
  void TearDown() override {
    if (display_) XSetErrorHandler(previous_);
    OwnXvfb::TearDown();
  }
  // A request that fails (BadPixmap); its serial.
  unsigned long Failing() {
    const unsigned long serial = NextRequest(display_);
    XFreePixmap(display_, 0x7fffff);
    return serial;
  }

  XErrorHandler previous_ = nullptr;
};

TEST_F(TrapOnOwnXvfb, ATrapKeepsTheErrorsOfItsOwnRequestsAndPassesOnTheOthers) {
  {
    X11ErrorTrap trap(display_);
    Failing();
    trap.Pause();
    const unsigned long theirs = Failing();  // made between presents: not the trap's
    trap.Resume();
    Failing();
    trap.Pause();
    XFlush(display_);
    // The errors come when the connection is next read (by SDL's pump in
    // the game).
    XSync(display_, False);
    EXPECT_EQ(trap.Arrived(), BadPixmap);
    EXPECT_EQ(trap.Arrived(), 0) << "an error is taken once";
    EXPECT_EQ(beforeGot, std::vector<unsigned long>{theirs});
    // A trap within, as around an SDL call: its own error is its own, the
    // outer trap's still the outer one's.
    trap.Resume();
    Failing();
    trap.Pause();
    {
      X11ErrorTrap inner(display_);
      Failing();
      EXPECT_EQ(inner.Check(), BadPixmap);
    }
    EXPECT_EQ(trap.Arrived(), BadPixmap);
    // An error on its way when the trap ends is waited for and kept.
    trap.Resume();
    Failing();
  }
  EXPECT_EQ(beforeGot.size(), 1u);
  // The handler from before is back.
  const unsigned long after = Failing();
  XSync(display_, False);
  EXPECT_EQ(beforeGot.back(), after);
}

TEST_F(TrapOnOwnXvfb, ErrorsNamingTheWindowAnotherClientDestroyedAreDropped) {
  const Window root = DefaultRootWindow(display_);
  const Window game = XCreateSimpleWindow(display_, root, 0, 0, 8, 8, 0, 0, 0);
  const Window other = XCreateSimpleWindow(display_, root, 0, 0, 8, 8, 0, 0, 0);
  ForgiveErrorsOfGoneWindow(display_, game);
  XSync(display_, False);  // made before the other client destroys them
  Display* killer = XOpenDisplay(DisplayString(display_));
  ASSERT_NE(killer, nullptr);
  XDestroyWindow(killer, game);
  XDestroyWindow(killer, other);
  XSync(killer, False);
  XCloseDisplay(killer);
  XMapWindow(display_, game);                                                 // BadWindow
  XClearArea(display_, game, 0, 0, 1, 1, False);                              // BadWindow
  XCopyArea(display_, root, game, DefaultGC(display_, 0), 0, 0, 1, 1, 0, 0);  // BadDrawable
  XSync(display_, False);
  EXPECT_TRUE(beforeGot.empty());
  // Any other error still goes on.
  const unsigned long otherWindow = NextRequest(display_);
  XMapWindow(display_, other);
  const unsigned long pixmap = Failing();
  XSync(display_, False);
  EXPECT_EQ(beforeGot, (std::vector<unsigned long>{otherWindow, pixmap}));
}

}  // namespace
}  // namespace bke::testing
