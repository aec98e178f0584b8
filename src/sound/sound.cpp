#include "sound/sound.h"

#include <cmath>

#include "platform/rounding.h"
#include "platform/speaker.h"

namespace bke {

namespace {

// The frequency of tone i (1 to 50) of an effect, before rounding; 0 when
// the effect does not exist. Single precision, as the game computes.
float EffectFrequency(int16_t effect, int i) {
  const float fi = static_cast<float>(i);
  switch (effect) {
    case 1:
      return 500.0f + 10.0f * fi;
    case 5:
      return std::pow(5000.0f / std::sqrt(fi), 1.1f);
    case 6:
      return std::pow(500.0f, 1.0f + fi / 100.0f);
    default:
      return 0.0f;
  }
}

}  // namespace

void PlaySound(int16_t effect) {
  if (EffectFrequency(effect, 1) == 0.0f) return;
  for (int i = 1; i <= 50; ++i) {
    // 0.025 clock ticks is the shortest tone the speaker plays: one period
    // of its note timer, about 1.7 ms, so the 50 tones blur into a chirp.
    PlayTone(static_cast<int>(RoundHalfEven(EffectFrequency(effect, i))), 0.025f);
  }
}

}  // namespace bke
