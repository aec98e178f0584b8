/*
 * Checks the decisions of SpeakerControl with host times passed in as plain numbers, so no test
 * waits or opens a device. The table in the first test goes through RunCase, which feeds one
 * control step by step and asks after each step whether to open or close. State carries over from
 * step to step within a case, so the order of the steps matters. The later tests call the control
 * directly for the retry after unmuting, for input and for the level.
 */
#include "host/desktop/speaker_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bke {
namespace {

// The table mixes these delays with literal times: the step at 2.0 comes before one at 1.1 +
// kClose, so its times only run forward while kClose is at least 0.9.
constexpr double kClose = SpeakerControl::kCloseAfter;
constexpr double kRetry = SpeakerControl::kRetryAfter;

// One step of a speaker's life: what happens at host time `at`, and what the
// control must say right after it.
struct Step {
  // Handed to Opened and Failed and used for the checks; Sounded, Closed and SetMuted take no
  // time.
  double at;
  enum What { kSound, kOpened, kFailed, kClosed, kMute, kUnmute, kLook } what;
  double end = 0;  // kSound: when the sound ends
  // Expected right after the step.
  bool shouldOpen = false;
  bool shouldClose = false;
  // A step that leaves the device open must give this, since the default 0 would be compared as
  // well.
  double closeDueAt = 0;  // checked while open
  // Empty also means that nothing may be told, as for a second failure in a row.
  std::string told = "";  // what Opened/Failed return
};

struct Case {
  const char* name;
  int volume;
  std::vector<Step> steps;
};

void RunCase(const Case& c) {
  SpeakerControl control(c.volume);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(i));
    std::string told;
    switch (s.what) {
      case Step::kSound:
        control.Sounded(s.end);
        break;
      case Step::kOpened:
        told = control.Opened(s.at);
        break;
      case Step::kFailed:
        told = control.Failed(s.at, "no server");
        break;
      case Step::kClosed:
        control.Closed();
        break;
      case Step::kMute:
        control.SetMuted(true);
        break;
      case Step::kUnmute:
        control.SetMuted(false);
        break;
      case Step::kLook:
        break;
    }
    // Asked after every step, so a kLook step tests the passing of time alone.
    EXPECT_EQ(control.ShouldOpen(s.at), s.shouldOpen);
    EXPECT_EQ(control.ShouldClose(s.at), s.shouldClose);
    if (control.IsOpen()) {
      EXPECT_DOUBLE_EQ(control.CloseDueAt(), s.closeDueAt);
    }
    EXPECT_EQ(told, s.told);
  }
}

TEST(SpeakerControl, OpensClosesMutesAndRetries) {
  // Both delays end on their exact time: with a sound ending at 1.1, closing is refused at 1.1 +
  // kClose - 0.01 and wanted at 1.1 + kClose. A second failure at 1.0 + kRetry starts the wait
  // again.
  const std::vector<Case> cases = {
      {"closes a while after the last sound",
       25,
       {{0.0, Step::kLook, 0, true},
        {1.0, Step::kOpened, 0, false, false, 1.0 + kClose},
        {1.0, Step::kSound, 1.1, false, false, 1.1 + kClose},
        {1.1 + kClose - 0.01, Step::kLook, 0, false, false, 1.1 + kClose},
        {1.1 + kClose, Step::kLook, 0, false, true, 1.1 + kClose},
        {1.1 + kClose, Step::kClosed, 0, true}}},
      {"a new sound moves the close on, an earlier end does not",
       25,
       {{1.0, Step::kOpened, 0, false, false, 1.0 + kClose},
        {1.0, Step::kSound, 1.1, false, false, 1.1 + kClose},
        {2.0, Step::kSound, 2.1, false, false, 2.1 + kClose},
        {2.0, Step::kSound, 1.5, false, false, 2.1 + kClose},
        {1.1 + kClose, Step::kLook, 0, false, false, 2.1 + kClose},
        {2.1 + kClose, Step::kLook, 0, false, true, 2.1 + kClose}}},
      {"muted keeps a closed device closed until unmuted",
       25,
       {{0.0, Step::kMute, 0, false}, {5.0, Step::kLook, 0, false}, {5.0, Step::kUnmute, 0, true}}},
      {"volume 0 starts muted", 0, {{0.0, Step::kLook, 0, false}, {0.0, Step::kUnmute, 0, true}}},
      {"a failed open is told once and tried again after a while",
       25,
       {{1.0, Step::kFailed, 0, false, false, 0, "bke: no sound: no server"},
        {1.0 + kRetry - 0.01, Step::kLook, 0, false},
        {1.0 + kRetry, Step::kLook, 0, true},
        {1.0 + kRetry, Step::kFailed, 0, false},
        {1.0 + 2 * kRetry, Step::kOpened, 0, false, false, 1.0 + 2 * kRetry + kClose,
         "bke: the sound is back"},
        {4.0, Step::kSound, 4.1, false, false, 4.1 + kClose},
        {4.1 + kClose, Step::kClosed, 0, true},
        {6.0, Step::kOpened, 0, false, false, 6.0 + kClose}}},
      {"unmuting after a failure tries at once; muted it waits",
       25,
       {{1.0, Step::kFailed, 0, false, false, 0, "bke: no sound: no server"},
        {1.1, Step::kMute, 0, false},
        {1.0 + kRetry, Step::kLook, 0, false},
        {1.2 + kRetry, Step::kUnmute, 0, true}}},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST(SpeakerControl, ImmediateRetryOnlyAfterAFailureWhenUnmuted) {
  SpeakerControl control(25);
  EXPECT_FALSE(control.ShouldRetryNow());
  control.Failed(1.0, "no server");
  EXPECT_FALSE(control.ShouldRetryNow());  // the next sound tries, after a while
  // No time passes here: the mute and unmute alone ask for the retry, until Opened clears it.
  control.SetMuted(true);
  control.SetMuted(false);
  EXPECT_TRUE(control.ShouldRetryNow());
  control.Opened(1.2);
  EXPECT_FALSE(control.ShouldRetryNow());
}

TEST(SpeakerControl, InputOpensSoonAfterASoundAndKeepsTheDeviceOpenForAWhileOnly) {
  // The literal times below need a hold of at least 2.9, for the input at 4.0 to count in full,
  // and under 28.9, for the one at 30.0 to be capped.
  constexpr double kHold = SpeakerControl::kInputHold;
  SpeakerControl control(25);
  EXPECT_FALSE(control.ShouldOpenForInput(5.0));  // no sound yet: nothing to get ready for
  control.Opened(1.0);
  control.Sounded(1.1);
  control.Closed();
  EXPECT_TRUE(control.ShouldOpenForInput(3.0));
  EXPECT_FALSE(control.ShouldOpenForInput(1.1 + kHold));
  control.Opened(3.0);  // for the input
  control.InputCame(3.0);
  EXPECT_DOUBLE_EQ(control.CloseDueAt(), 3.0 + kClose);
  control.InputCame(4.0);
  EXPECT_DOUBLE_EQ(control.CloseDueAt(), 4.0 + kClose);
  control.InputCame(30.0);  // the player only moves the pointer: not for ever
  EXPECT_DOUBLE_EQ(control.CloseDueAt(), 1.1 + kHold + kClose);
  control.Closed();
  control.SetMuted(true);
  EXPECT_FALSE(control.ShouldOpenForInput(3.0));
}

TEST(SpeakerControl, LevelFollowsVolumeAndMute) {
  // The level is the volume over 200, so 25 gives 0.125. Unmuting from volume 0 gives that same
  // 0.125, while 50 comes back to its own 0.25.
  struct {
    int volume;
    bool muteThenUnmute;
    float level;
  } const cases[] = {
      {100, false, 0.5f}, {50, false, 0.25f}, {25, false, 0.125f},
      {0, false, 0.0f},   {0, true, 0.125f},  {50, true, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    SpeakerControl control(c.volume);
    if (c.muteThenUnmute) {
      control.SetMuted(true);
      EXPECT_EQ(control.Level(), 0.0f);
      control.SetMuted(false);
    }
    EXPECT_FLOAT_EQ(control.Level(), c.level);
  }
}

}  // namespace
}  // namespace bke
