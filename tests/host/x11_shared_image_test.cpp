// gtest first: Xlib's header makes None a macro, which gtest's own names
// would meet.
#include <gtest/gtest.h>

#include "host/sdl/x11/x11_shared_image.h"

#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "host/own_xvfb.h"

namespace bke::testing {
namespace {

TEST(LocalDisplayName, OnlyASocketOfThisMachineSharesMemory) {
  const struct {
    const char* name;
    bool local;
  } cases[] = {
      {":0", true},
      {":12.0", true},
      {"unix:0", true},
      {"/tmp/.X11-unix/X0", true},
      {"localhost:10.0", false},
      {"otherhost:0", false},
      {"[::1]:0", false},
      {"", false},
      {nullptr, false},
  };
  // Local are a name with nothing before the colon, "unix:" and a socket's path. Even localhost is
  // not: it goes by TCP, and ssh forwards displays under that name from other machines. A null is
  // printed as "(none)", as a null char pointer must not be streamed.
  for (const auto& c : cases) {
    EXPECT_EQ(LocalDisplayName(c.name), c.local) << (c.name ? c.name : "(none)");
  }
}

// XIfEvent's test of an event: it takes the first of the wanted type and leaves the others queued.
// The type comes as a pointer to an int, which must live until XIfEvent returns.
Bool OfType(Display*, XEvent* e, XPointer type) {
  return e->type == *reinterpret_cast<int*>(type) ? True : False;
}

// An area of the image, Put on a pixmap and read back.
TEST_F(OwnXvfb, TheServerTakesTheAreaFromTheSharedImageAndIsDoneOnceItAnswers) {
  X11ErrorTrap trap(display_);
  const int screen = DefaultScreen(display_);
  Visual* visual = DefaultVisual(display_, screen);
  const int depth = DefaultDepth(display_, screen);
  std::unique_ptr<X11SharedImage> image =
      X11SharedImage::Open(display_, visual, depth, 16, 8, trap);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->Ready()) << "nothing put yet";
  const Pixmap to = XCreatePixmap(display_, DefaultRootWindow(display_), 16, 8, depth);
  const GC gc = XCreateGC(display_, to, 0, nullptr);
  XSetForeground(display_, gc, 0);
  XFillRectangle(display_, to, gc, 0, 0, 16, 8);
  // Each pixel has its own value, so a shifted copy shows. The largest, 127 * 0x10203 = 0x7fff7d,
  // fits in 24 bits, and only pixel 0,0 is 0 like the background; it lies outside the area put.
  auto pixel = [](int x, int y) { return static_cast<unsigned long>(0x10203 * (x + 16 * y)); };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) XPutPixel(image->Image(), x, y, pixel(x, y) & 0xffffff);
  }
  image->Put(to, gc, 2, 1, 5, 3);
  EXPECT_FALSE(image->Ready()) << "the request is not even sent";
  XFlush(display_);
  // Any answer from past the Put tells it: here an event the test asks
  // the server to send to itself.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = DefaultRootWindow(display_);
  event.xclient.format = 8;
  // The root window's events must be selected before the send, or the server would not deliver
  // this one back and XIfEvent would wait forever.
  XSelectInput(display_, event.xclient.window, StructureNotifyMask);
  XSendEvent(display_, event.xclient.window, False, StructureNotifyMask, &event);
  int type = ClientMessage;
  XIfEvent(display_, &event, &OfType, reinterpret_cast<XPointer>(&type));
  EXPECT_TRUE(image->Ready());
  XImage* got = XGetImage(display_, to, 0, 0, 16, 8, AllPlanes, ZPixmap);
  ASSERT_NE(got, nullptr);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The area put at 2,1 is 5 wide and 3 high: columns 2 to 6 and rows 1 to 3. The rest must
      // still be the 0 it was filled with.
      const bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
      EXPECT_EQ(XGetPixel(got, x, y) & 0xffffff, inside ? pixel(x, y) & 0xffffff : 0)
          << x << "," << y;
    }
  }
  XDestroyImage(got);
  XFreeGC(display_, gc);
  XFreePixmap(display_, to);
  EXPECT_EQ(trap.Check(), 0);
}

// Starts the server with MIT-SHM turned off, so that Open meets a server that lacks it.
class XvfbWithoutShm : public OwnXvfb {
  std::vector<std::string> ServerOptions() const override { return {"-extension", "MIT-SHM"}; }
};

TEST_F(XvfbWithoutShm, NoSharedImageWhereTheServerHasNoMitShm) {
  X11ErrorTrap trap(display_);
  const int screen = DefaultScreen(display_);
  EXPECT_EQ(X11SharedImage::Open(display_, DefaultVisual(display_, screen),
                                 DefaultDepth(display_, screen), 16, 8, trap),
            nullptr);
  EXPECT_EQ(trap.Check(), 0) << "nothing asked of a server without it";
}

}  // namespace
}  // namespace bke::testing
