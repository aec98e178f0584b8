// A host that owes the waits between tones hands a whole effect to the tone
// schedule at once, up to one effect ahead of its time. It must sound the
// same, sample for sample, as the effect handed over tone by tone, each as
// the one before it ends.
#include <gtest/gtest.h>

#include <vector>

#include "host/speaker/tone_schedule.h"

namespace bke {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;  // what the device asks for at a time
constexpr double kNotePeriod = 2048.0 / 1193180.0;

// The samples of effect 1 (50 tones of one note period from host time 0.01)
// with each tone handed over at host time `handedAt(at)`, while a device
// takes a block whenever its clock has used up the one before.
template <typename HandedAt>
std::vector<float> Sounded(HandedAt handedAt) {
  SquareSynth synth{kRate};
  ToneSchedule schedule{synth, kBlock, 0.004 * kRate, false};
  std::vector<float> out;
  double deviceClock = 0;
  const auto runUntil = [&](double t) {
    while (deviceClock <= t) {
      schedule.Rendering(deviceClock);
      out.resize(out.size() + kBlock);
      synth.Render(out.data() + out.size() - kBlock, kBlock);
      deviceClock += static_cast<double>(kBlock) / kRate;
    }
  };
  double at = 0.01;
  for (int i = 1; i <= 50; ++i) {
    const double now = handedAt(at);
    runUntil(now);
    schedule.StartTone(now, at, 500 + 10 * i, kNotePeriod);
    at += kNotePeriod;
  }
  runUntil(at + 0.1);
  return out;
}

TEST(ToneAhead, AnEffectHandedOverAtOnceSoundsAsOneHandedOverToneByTone) {
  // Each tone a little after the one before has ended; the first on time
  // in both, so that both runs are anchored alike.
  const std::vector<float> toneByTone =
      Sounded([](double at) { return at == 0.01 ? at : at + 0.0003; });
  const std::vector<float> atOnce = Sounded([](double) { return 0.01; });
  ASSERT_EQ(atOnce.size(), toneByTone.size());
  size_t loud = 0;
  for (size_t i = 0; i < atOnce.size(); ++i) {
    ASSERT_EQ(atOnce[i], toneByTone[i]) << "sample " << i;
    if (atOnce[i] != 0) ++loud;
  }
  // The effect sounds for its 85.8 ms (and the DC blocker's tail after it).
  EXPECT_GE(loud, static_cast<size_t>(50 * kNotePeriod * kRate));
}

}  // namespace
}  // namespace bke
