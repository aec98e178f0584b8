#include "host/picture/present_pacing.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/machine.h"

namespace bke::testing {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kNever = std::numeric_limits<double>::infinity();

// A pacer that has shown a graphics screen at time 1.
struct Shown {
  Shown() {
    m.textMode = false;
    pacing.SetFramePeriod(kFrame);
    pacing.Shown(m, 1.0);
  }
  Machine m;
  PresentPacing pacing;
};

TEST(PresentPacing, ShowsTheFirstPictureAtOnce) {
  Machine m;
  PresentPacing pacing;
  EXPECT_TRUE(pacing.Due(m, 0.0));
}

TEST(PresentPacing, AnUnchangedPictureIsNeverDue) {
  Shown s;
  EXPECT_FALSE(s.pacing.Changed(s.m));
  EXPECT_EQ(s.pacing.DueAt(s.m), kNever);
}

// Every change that alters what the host shows makes a present due one
// display frame after the last.
TEST(PresentPacing, EveryChangeOfThePictureIsShownOneFrameAfterTheLast) {
  struct Case {
    const char* what;
    std::function<void(Machine&, PresentPacing&)> change;
  };
  const Case cases[] = {
      {"pixels", [](Machine& m, PresentPacing&) { ++m.screen.version; }},
      {"palette", [](Machine& m, PresentPacing&) { m.screen.palette[3] = 63; }},
      // The host shows the text screen as black: the picture changes though
      // screen memory does not.
      {"text mode", [](Machine& m, PresentPacing&) { m.textMode = true; }},
      {"window exposed", [](Machine&, PresentPacing& p) { p.ShowAgain(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s;
    c.change(s.m, s.pacing);
    EXPECT_TRUE(s.pacing.Changed(s.m));
    EXPECT_DOUBLE_EQ(s.pacing.DueAt(s.m), 1.0 + kFrame);
    EXPECT_FALSE(s.pacing.Due(s.m, 1.0 + kFrame / 2));
    EXPECT_TRUE(s.pacing.Due(s.m, 1.0 + kFrame));
    s.pacing.Shown(s.m, 1.0 + kFrame);
    EXPECT_FALSE(s.pacing.Changed(s.m));
  }
}

// Screen memory marks what changed; the whole picture is shown only where
// the window or the colours of every pixel need it.
TEST(PresentPacing, TheWholePictureOnlyWhenTheWindowOrTheColoursNeedIt) {
  struct Case {
    const char* what;
    std::function<void(Machine&, PresentPacing&)> change;
    bool whole;
  };
  const Case cases[] = {
      {"pixels", [](Machine& m, PresentPacing&) { ++m.screen.version; }, false},
      {"palette", [](Machine& m, PresentPacing&) { m.screen.palette[3] = 63; }, true},
      {"text mode", [](Machine& m, PresentPacing&) { m.textMode = true; }, true},
      {"window exposed or resized", [](Machine&, PresentPacing& p) { p.ShowAgain(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown s;
    EXPECT_FALSE(s.pacing.Whole(s.m));
    c.change(s.m, s.pacing);
    EXPECT_EQ(s.pacing.Whole(s.m), c.whole);
    s.pacing.Shown(s.m, 2.0);
    EXPECT_FALSE(s.pacing.Whole(s.m));
  }
  Machine m;
  EXPECT_TRUE(PresentPacing().Whole(m));  // nothing shown yet
}

TEST(PresentPacing, LeavingTheTextScreenIsAChangeToo) {
  Machine m;  // starts on the text screen
  PresentPacing pacing;
  pacing.Shown(m, 0.0);
  m.textMode = false;
  EXPECT_TRUE(pacing.Changed(m));
}

}  // namespace
}  // namespace bke::testing
