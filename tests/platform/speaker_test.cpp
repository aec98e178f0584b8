/*
 * Checks how long speaker tones last, when they start and which arguments are refused, using a
 * scripted host that records each tone and keeps its own clock. PlayTone hands a tone to the host
 * and returns; a following tone that sounds first waits for the end of the one before. The tests
 * therefore look at two things: the recorded start and length of the tones, and how far the host's
 * clock has moved. The end of the last tone is kept in the shared machine, so a fresh machine and
 * host are needed for each independent sequence.
 */
#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/errors.h"
#include "support/fixtures.h"

namespace bke {
namespace {

using SpeakerTest = ScriptedMachine;

struct LengthCase {
  float duration;  // clock ticks
  long periods;    // of the note timer; 0: no tone at all
  friend std::ostream& operator<<(std::ostream& os, const LengthCase& c) {
    return os << c.duration << " ticks";
  }
};

class ToneLengthTest : public SpeakerTest, public ::testing::WithParamInterface<LengthCase> {};

// The duration times 22 is rounded to n, halves to even, and the tone lasts 1.5 * n periods with
// any fraction cut off. 0.25 ticks give 5.5, so n = 6 and 9 periods; 0.025 ticks give 0.55, so n =
// 1, and 1.5 is cut to 1. Both n and the number of periods stop at 65535.
TEST_P(ToneLengthTest, LastsOneAndAHalfNotePeriodsPer22ndOfATick) {
  const LengthCase& c = GetParam();
  PlayTone(440, c.duration);
  EXPECT_EQ(host.Now(), 0.0);  // the first tone starts at once and does not hold the game
  if (c.periods == 0) {
    // A length that rounds to n = 0 must leave no trace: no recorded tone, and no end time for a
    // later tone to wait for.
    EXPECT_TRUE(host.Tones().empty());
    EXPECT_EQ(machine.toneEnd, 0.0);
    return;
  }
  ASSERT_EQ(host.Tones().size(), 1u);
  EXPECT_EQ(host.Tones()[0].start, 0.0);
  EXPECT_EQ(host.Tones()[0].hz, 440);
  EXPECT_DOUBLE_EQ(host.Tones()[0].seconds, c.periods * 2048.0 / 1193180.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToneLengthTest,
                         ::testing::Values(LengthCase{0.02f, 0},     // n = 0.44: nothing
                                           LengthCase{0.0227f, 0},   // n = 0.4994
                                           LengthCase{0.0228f, 1},   // n = 0.5016
                                           LengthCase{0.025f, 1},    // n = 1: one period
                                           LengthCase{0.25f, 9},     // n = 5.5 goes to 6
                                           LengthCase{0.75f, 24},    // n = 16.5 goes to 16
                                           LengthCase{1, 33},        // n = 22
                                           LengthCase{18.2f, 600},   // n = 400.4: about one second
                                           LengthCase{1000, 33000},  // n = 22000
                                           LengthCase{2000, 65535},  // 66000 periods, capped
                                           LengthCase{65535, 65535}));  // n capped at 65535 as well

TEST_F(SpeakerTest, OneNotePeriodIs2048TimerPeriods) {
  PlayTone(1000, 0.025f);
  ASSERT_EQ(host.Tones().size(), 1u);
  EXPECT_EQ(host.Tones()[0].seconds, 2048.0 / 1193180.0);
}

TEST_F(SpeakerTest, ARunOfTonesPlaysBackToBackAndHoldsTheGameOnlyForTheOneBefore) {
  PlayTone(500, 1);
  PlayTone(600, 2);
  // One tick is n = 22 and so 33 periods; two ticks are n = 44 and 66 periods.
  const double first = 33 * kNotePeriod, second = 66 * kNotePeriod;
  EXPECT_DOUBLE_EQ(host.Now(), first);  // waited for the first tone only
  PlayTone(700, 0.025f);
  // The third call waited for the second tone. Its own period is not in the clock yet, because a
  // tone is never waited for by the call that starts it.
  EXPECT_DOUBLE_EQ(host.Now(), first + second);
  ASSERT_EQ(host.Tones().size(), 3u);
  EXPECT_EQ(host.Tones()[0].start, 0.0);
  EXPECT_EQ(host.Tones()[1].start, host.Tones()[0].start + host.Tones()[0].seconds);
  EXPECT_EQ(host.Tones()[2].start, host.Tones()[1].start + host.Tones()[1].seconds);
  EXPECT_EQ(host.Tones()[2].hz, 700);
}

TEST_F(SpeakerTest, FiftyShortTonesTakeFiftyNotePeriods) {
  for (int i = 0; i < 50; ++i) PlayTone(1000, 0.025f);
  ASSERT_EQ(host.Tones().size(), 50u);
  // The tolerance allows for the rounding errors of adding up fifty start times. A gap of even a
  // small part of a period, which is about 1.7 ms, would still exceed it.
  EXPECT_NEAR(host.Tones().back().start + host.Tones().back().seconds, 50 * 2048 / 1193180.0,
              1e-12);
}

TEST_F(SpeakerTest, ToneAfterASilentSpellStartsWhenItIsPlayed) {
  PlayTone(500, 1);
  // The first tone lasts about 0.06 s, so at 5 s it is long over and the next has nothing to
  // follow on from.
  host.WaitUntil(5, machine);
  PlayTone(600, 1);
  ASSERT_EQ(host.Tones().size(), 2u);
  EXPECT_EQ(host.Tones()[1].start, 5.0);
  EXPECT_EQ(host.Now(), 5.0);
}

TEST_F(SpeakerTest, AToneAfterALateWakeStillFollowsOnButNotAfterAPause) {
  struct Case {
    double late;  // how long after the end of the tone before the next is played
    bool followsOn;
  };
  for (const Case& c : {Case{0.004, true}, Case{0.009, true}, Case{0.011, false}}) {
    // Resets host and machine by hand, since GoogleTest calls SetUp once for the whole test and
    // the tones of the previous case would still be recorded.
    SetUp();
    PlayTone(500, 0.025f);
    const double end = host.Tones()[0].start + host.Tones()[0].seconds;
    host.WaitUntil(end + c.late, machine);  // a host that woke late
    PlayTone(600, 0.025f);
    ASSERT_EQ(host.Tones().size(), 2u);
    // A slightly late tone is dated back to the end of the one before, so the delay does not add
    // up over a melody. The limit lies between 9 and 11 ms; beyond it the tone starts at the
    // current time.
    EXPECT_EQ(host.Tones()[1].start, c.followsOn ? end : end + c.late) << c.late;
  }
}

TEST_F(SpeakerTest, DurationZeroSilencesAndTheNextToneNeedNotWait) {
  // 100 ticks are 3300 periods, about 5.7 s, so the tone is still sounding at 1 s. Silencing also
  // has to forget its end, or the next tone would wait for it.
  PlayTone(500, 100);
  host.WaitUntil(1, machine);
  PlayTone(500, 0);
  EXPECT_EQ(host.silencedAt, 1.0);
  EXPECT_EQ(host.Tones().size(), 1u);  // silencing adds no tone
  PlayTone(600, 1);
  EXPECT_EQ(host.Now(), 1.0);
  ASSERT_EQ(host.Tones().size(), 2u);
  EXPECT_EQ(host.Tones()[1].start, 1.0);
}

TEST_F(SpeakerTest, ToneTooShortToSoundDoesNotWaitForTheOneBefore) {
  PlayTone(500, 100);
  // 0.02 ticks give n = 0, and the call has to return before it waits for the long tone.
  PlayTone(500, 0.02f);
  EXPECT_EQ(host.Now(), 0.0);
  EXPECT_EQ(host.Tones().size(), 1u);
}

TEST_F(SpeakerTest, FrequencyLimitsAreAccepted) {
  PlayTone(37, 1);
  PlayTone(32767, 1);
  // The largest duration accepted is just below 65535.5, which is itself among the refused values
  // further down.
  PlayTone(440, 65535.49f);
  EXPECT_EQ(host.Tones().size(), 3u);
}

struct BadTone {
  int hz;
  float duration;
  friend std::ostream& operator<<(std::ostream& os, const BadTone& c) {
    return os << c.hz << " Hz for " << c.duration << " ticks";
  }
};

class ToneErrorTest : public SpeakerTest, public ::testing::WithParamInterface<BadTone> {};

TEST_P(ToneErrorTest, IsAnIllegalFunctionCall) {
  std::string message = "no error";
  try {
    PlayTone(GetParam().hz, GetParam().duration);
  } catch (const PlatformError& e) {
    message = e.message;
  }
  EXPECT_EQ(message, "Illegal function call");
  EXPECT_TRUE(host.Tones().empty());
  // -1 is the value on a fresh host, so a refused call must not have silenced the speaker either.
  EXPECT_EQ(host.silencedAt, -1.0);
}

// The cases with frequency 36 or 0 and duration 0 show that the frequency is checked even when the
// call would only silence. -0.01 would round to 0, so the sign is tested before rounding.
INSTANTIATE_TEST_SUITE_P(Cases, ToneErrorTest,
                         ::testing::Values(BadTone{36, 1}, BadTone{32768, 1}, BadTone{0, 0},
                                           BadTone{-440, 1}, BadTone{440, -0.01f},
                                           BadTone{440, 65535.5f}, BadTone{440, 70000},
                                           BadTone{36, 0}));

}  // namespace
}  // namespace bke
