#include "host/speaker/synth_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace bke {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 480;

// Renders `buffers` buffers, keeping a copy before each as a device does.
std::vector<float> RenderKept(SquareSynth& synth, SynthHistory& history, int buffers) {
  std::vector<float> out(static_cast<size_t>(buffers) * kBuffer);
  for (int i = 0; i < buffers; ++i) {
    history.Keep(synth);
    synth.Render(out.data() + static_cast<size_t>(i) * kBuffer, kBuffer);
  }
  return out;
}

TEST(SynthHistory, TakenBackItRendersTheSameSamplesAgainFromAnyPosition) {
  // A tone that sounds across the buffers, and one that has not begun.
  for (const int64_t from : {int64_t{0}, int64_t{1234}, int64_t{3 * kBuffer}, int64_t{4799}}) {
    SquareSynth synth(kRate);
    SynthHistory history;
    synth.Play(100.5, 523.0, 3000.25);
    synth.Play(3100.75, 37.0, 1800);
    const std::vector<float> first = RenderKept(synth, history, 10);
    ASSERT_TRUE(history.RollBack(synth, from)) << from;
    EXPECT_EQ(synth.Position(), from);
    std::vector<float> again(first.size() - static_cast<size_t>(from));
    synth.Render(again.data(), static_cast<int>(again.size()));
    for (size_t i = 0; i < again.size(); ++i) {
      ASSERT_EQ(again[i], first[static_cast<size_t>(from) + i]) << from << " + " << i;
    }
  }
}

TEST(SynthHistory, ANewToneAfterTheRollBackStartsAtItsSample) {
  SquareSynth synth(kRate);
  SynthHistory history;
  RenderKept(synth, history, 8);
  synth.SetLevel(0.5f);  // a level set since the copies were taken stays
  ASSERT_TRUE(history.RollBack(synth, 2000));
  EXPECT_EQ(synth.Level(), 0.5f);
  history.Changed();
  EXPECT_EQ(synth.Play(2100, 1000.0, 480), 2100);
  std::vector<float> out(kBuffer);
  synth.Render(out.data(), kBuffer);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(out[i], 0.0f) << i;
  EXPECT_GT(out[101], 0.1f);  // its first half period
}

TEST(SynthHistory, ItGoesBackOnlyAsFarAsItsCopiesAllow) {
  SquareSynth synth(kRate);
  SynthHistory history;
  // Not before a change: the copies from before it lack the change.
  RenderKept(synth, history, 4);
  synth.Play(synth.Position() + 10.0, 440.0, 960);
  history.Changed();
  EXPECT_FALSE(history.RollBack(synth, 0));
  // Not before its oldest copy: the 16 latest buffers.
  RenderKept(synth, history, 20);
  const int64_t end = synth.Position();
  ASSERT_TRUE(history.RollBack(synth, 0));
  EXPECT_EQ(synth.Position(), end - 16 * kBuffer);
  // Not past where it is.
  EXPECT_FALSE(history.RollBack(synth, synth.Position() + 10));
}

}  // namespace
}  // namespace bke
