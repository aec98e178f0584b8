#include "support/fixtures.h"

#include "font/font.h"
#include "platform/clock.h"
#include "platform/random_test_seam.h"
#include "platform/screen.h"
#include "state/game_state.h"

namespace bke {

void TestHost::StartTone(double at, int hz, double seconds) {
  ScriptedHost::StartTone(at, hz, seconds);
  if (onTone) onTone(hz);
}

void ScriptedMachine::SetUp() {
  host = TestHost{};
  ResetMachine(host);
  // Every test starts on the designed generator; a ScriptedRandom takes its
  // place again when it is loaded.
  SetRandomSource({});
}

void ScriptedTest::SetUp() {
  ScriptedMachine::SetUp();
  ResetGameState();
  LoadFont(BKE_SOURCE_DIR "/data/system.zfx");
  SetGraphicsScreen();
  ClearScreen();
  // The two palette entries Start-up changes for the whole run.
  SetPaletteEntry(13, 1966143);
  SetPaletteEntry(6, 319);
  host.EndAt(3600);
}

void SoundOneSteps::SetUp() {
  ScriptedTest::SetUp();
  host.onTone = [this](int hz) {
    if (hz != 510) return;
    atSound.push_back(machine.screen);
    stepEnds.push_back(host.Now());
  };
}

std::vector<int> Sounds(const std::vector<ScriptedHost::Tone>& tones) {
  std::vector<int> sounds;
  for (size_t i = 0; i < tones.size();) {
    const int hz = tones[i].hz;
    const int effect = hz == 510 ? 1 : hz == 11718 ? 5 : hz == 532 ? 6 : 0;
    sounds.push_back(effect);
    i += effect == 0 ? 1 : 50;
  }
  return sounds;
}

double ClockTicks(double t, double timeOfDay) { return (timeOfDay + t) / kClockTick; }

}  // namespace bke
