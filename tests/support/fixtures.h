// The fixtures of the tests that drive the emulated PC through the scripted
// host: a fresh machine, and the machine as Start-up leaves it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/machine.h"

namespace bke {

// The scripted host, with a hook that sees every tone as it starts, so that
// a test can look at the screen at the moment a sound is played.
class TestHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  std::function<void(int hz)> onTone;
  void StartTone(double at, int hz, double seconds) override;
};

// A fresh emulated PC on a fresh scripted host, virtual time 0 at noon.
class ScriptedMachine : public ::testing::Test {
 protected:
  // Also called again by tests that run several cases, each on a fresh host.
  void SetUp() override;
  TestHost host;
};

// The machine as Start-up leaves it: the real font loaded, the graphics
// screen cleared, palette entries 13 and 6 changed, game state at its start
// values, the pointer hidden. A wait still running after 3600 virtual
// seconds ends with ScriptEnded.
class ScriptedTest : public ScriptedMachine {
 protected:
  void SetUp() override;
};

// For a text that grows in steps, each ended by sound 1 (whose first tone is
// 510 Hz): the screen and the time at the start of every sound 1.
class SoundOneSteps : public ScriptedTest {
 protected:
  void SetUp() override;
  std::vector<GraphicsScreen> atSound;
  std::vector<double> stepEnds;
};

// The sound effects among the recorded tones, in order: one number per run
// of 50 tones, known by its first tone (510 Hz effect 1, 11718 Hz effect 5,
// 532 Hz effect 6); 0 for a tone that starts none of them.
std::vector<int> Sounds(const std::vector<ScriptedHost::Tone>& tones);

// Host time `t` in clock ticks since midnight (not rounded): a time on a
// tick gives a whole number.
double ClockTicks(double t, double timeOfDay = 43200.0);

}  // namespace bke
