#include "host/speaker/tone_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bke {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;  // what the device asks for at a time
constexpr double kNotePeriod = 2048.0 / 1193180.0;
constexpr double kMargin = 0.004 * kRate;  // as the SDL speaker has it
constexpr double kLead = kBlock + kMargin;

// A device that takes a block whenever its clock has used up the one before,
// and a host that plays a run of tones the way PlayTone does: each tone is
// handed over when the one before has ended (a little late, as a real wait
// is), starting exactly where it ended.
struct Simulation {
  SquareSynth synth{kRate};
  ToneSchedule schedule{synth, kBlock, kMargin, false};
  std::vector<float> out;
  double deviceClock = 0;  // host time at which the device asks for the next block

  void RunUntil(double t) {
    while (deviceClock <= t) {
      out.resize(out.size() + kBlock);
      schedule.Rendering(deviceClock);
      synth.Render(out.data() + out.size() - kBlock, kBlock);
      deviceClock += static_cast<double>(kBlock) / kRate;
    }
  }
  // A run of `count` tones of `seconds` from host time `start`; each tone
  // is handed over `late` seconds after the one before has ended.
  double PlayRun(double start, int count, double seconds, double late) {
    double at = start;
    for (int i = 0; i < count; ++i) {
      const double now = i == 0 ? start : at + late;
      RunUntil(now);
      schedule.StartTone(now, at, 500 + 10 * (i + 1), seconds);
      at += seconds;
    }
    return at;
  }
};

// Stretches of sound: [begin, end) sample ranges separated by quiet.
std::vector<std::pair<size_t, size_t>> Sounding(const std::vector<float>& s) {
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) < 0.02f) continue;
    if (runs.empty() || i > runs.back().second + 8) {
      runs.push_back({i, i + 1});
    } else {
      runs.back().second = i + 1;
    }
  }
  return runs;
}

TEST(ToneSchedule, ARunHandedOverToneByToneSoundsBackToBack) {
  // However late within the lead's margin each tone is handed over, the run sounds as
  // one stretch of 50 note periods.
  for (double late : {0.0, 0.0002, 0.001, 0.0039}) {
    Simulation sim;
    sim.RunUntil(0.05);
    const double end = sim.PlayRun(0.0512, 50, kNotePeriod, late);
    sim.RunUntil(end + 0.1);
    const auto runs = Sounding(sim.out);
    ASSERT_EQ(runs.size(), 1u) << "late " << late;
    EXPECT_NEAR(static_cast<double>(runs[0].second - runs[0].first), 50 * kNotePeriod * kRate, 3)
        << "late " << late;
  }
}

TEST(ToneSchedule, ANewRunStartsALeadAfterTheDevicesClockWhereverInABlock) {
  // Placed from the device's clock, not from what it has rendered: the same
  // delay wherever in a block the run is handed over, and a run handed
  // over ahead of its time starts that much later.
  for (double offset : {0.0, 0.25, 0.5, 0.99}) {
    for (double ahead : {0.0, 0.03, 0.086}) {
      Simulation sim;
      const double now = 0.1 + offset * kBlock / kRate;
      sim.RunUntil(now);
      sim.schedule.StartTone(now, now + ahead, 1000, 0.05);
      sim.RunUntil(0.4);
      const auto runs = Sounding(sim.out);
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_NEAR(static_cast<double>(runs[0].first), (now + ahead) * kRate + kLead, 2)
          << "offset " << offset << ", ahead " << ahead;
      EXPECT_NEAR(static_cast<double>(runs[0].second - runs[0].first), 0.05 * kRate, 2);
    }
  }
}

TEST(ToneSchedule, BeforeTheDeviceRendersARunStartsTheOpeningLeadAhead) {
  Simulation sim;
  sim.schedule.StartTone(0, 0, 1000, 0.05);
  sim.RunUntil(0.3);
  const auto runs = Sounding(sim.out);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(static_cast<double>(runs[0].first), kLead + 2 * kBlock, 2);
}

TEST(ToneSchedule, ADeviceThatWaitsForItsFirstRunStartsItOneLeadIn) {
  // The device renders nothing until the run is handed over: the run starts
  // the given lead after its first sample, not the opening lead of a device
  // that may have rendered its start burst, and the runs after it go by the
  // device's clock again. Handed over at once or held up by the opening
  // (the second tone then started afresh), the run sounds whole.
  for (bool heldUp : {false, true}) {
    Simulation sim;
    sim.schedule.DeviceWaitsForFirstRun(kBlock);
    if (heldUp) sim.schedule.HeldUp(0.04);
    double at = 0.0;
    for (int i = 0; i < 50; ++i, at += kNotePeriod) {
      if (heldUp && i == 1) at = 0.04;
      sim.schedule.StartTone(heldUp && i > 0 ? 0.04 : 0.0, at, 1000 + 10 * i, kNotePeriod);
    }
    sim.RunUntil(0.5);
    const double now = 0.5 + 0.3 * kBlock / kRate;
    sim.schedule.StartTone(now, now, 1000, 0.05);
    sim.RunUntil(1.0);
    const auto runs = Sounding(sim.out);
    ASSERT_EQ(runs.size(), 2u) << "held up " << heldUp;
    EXPECT_NEAR(static_cast<double>(runs[0].first), kBlock, 2) << "held up " << heldUp;
    EXPECT_NEAR(static_cast<double>(runs[0].second - runs[0].first), 50 * kNotePeriod * kRate, 3)
        << "held up " << heldUp;
    EXPECT_NEAR(static_cast<double>(runs[1].first), now * kRate + kMargin, 2)
        << "held up " << heldUp;
  }
}

TEST(ToneSchedule, TheToneAfterTheCallerWasHeldUpFollowsOn) {
  // Opening the device for the first tone of a run held the caller up for
  // 19 ms, so it starts the second afresh at the time it was let go: that
  // one still follows on from the first, and the rest from it. The run is
  // placed from the time the first tone was asked for.
  Simulation sim;
  sim.deviceClock = 0.019;  // the device starts once it is open
  sim.schedule.HeldUp(0.019);
  EXPECT_TRUE(sim.schedule.StartsRun(0.0));
  sim.schedule.StartTone(0.0, 0.0, 1000, kNotePeriod);
  double at = 0.0191;
  for (int i = 0; i < 49; ++i, at += kNotePeriod) {
    sim.RunUntil(at);
    // The speaker asks, to write a new run over what the device has queued.
    EXPECT_FALSE(sim.schedule.StartsRun(at)) << i;
    sim.schedule.StartTone(at, at, 1100 + 10 * i, kNotePeriod);
  }
  sim.RunUntil(at + 0.2);
  const auto runs = Sounding(sim.out);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(static_cast<double>(runs[0].second - runs[0].first), 50 * kNotePeriod * kRate, 3);
  EXPECT_TRUE(sim.schedule.StartsRun(at + 0.1));
}

TEST(ToneSchedule, ACallerThatHandsItsTonesOverAheadGetsTheShortLead) {
  // Every tone of a run handed over at once, as a host does that owes its
  // waits: the next run needs no buffer of lead, only the margin, and keeps
  // its tones back to back.
  Simulation sim;
  sim.RunUntil(0.1);
  double at = 0.1;
  for (int i = 0; i < 50; ++i, at += kNotePeriod)
    sim.schedule.StartTone(0.1, at, 1000, kNotePeriod);
  EXPECT_TRUE(sim.schedule.HandsAhead());
  const double now = 0.5 + 0.3 * kBlock / kRate;
  sim.RunUntil(now);
  const double rendered = static_cast<double>(sim.out.size());
  at = now;
  for (int i = 0; i < 50; ++i, at += kNotePeriod)
    sim.schedule.StartTone(now, at, 1000, kNotePeriod);
  sim.RunUntil(1.0);
  const auto runs = Sounding(sim.out);
  ASSERT_EQ(runs.size(), 2u);
  // As soon as the device's clock and what it has rendered allow.
  EXPECT_NEAR(static_cast<double>(runs[1].first), std::max(rendered, now * kRate + kMargin), 2);
  EXPECT_NEAR(static_cast<double>(runs[1].second - runs[1].first), 50 * kNotePeriod * kRate, 3);
}

TEST(ToneSchedule, RunsApartStayApartAndKeepTheirLengths) {
  Simulation sim;
  double end = sim.PlayRun(0.02, 10, kNotePeriod, 0.0003);
  sim.RunUntil(end + 0.2);
  end = sim.PlayRun(end + 0.2, 10, kNotePeriod, 0.0003);
  sim.RunUntil(end + 0.1);
  const auto runs = Sounding(sim.out);
  ASSERT_EQ(runs.size(), 2u);
  for (const auto& [begin, stop] : runs) {
    EXPECT_NEAR(static_cast<double>(stop - begin), 10 * kNotePeriod * kRate, 3);
  }
  EXPECT_NEAR(static_cast<double>(runs[1].first - runs[0].first), (10 * kNotePeriod + 0.2) * kRate,
              kBlock + 2);
}

TEST(ToneSchedule, SilenceEndsTheToneAtItsTime) {
  Simulation sim;
  sim.schedule.StartTone(0, 0, 1000, 10.0);
  sim.RunUntil(0.1);
  sim.schedule.Silence(0.1);
  sim.RunUntil(0.4);
  const auto runs = Sounding(sim.out);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(static_cast<double>(runs[0].second - runs[0].first), 0.1 * kRate, 2);
}

}  // namespace
}  // namespace bke
