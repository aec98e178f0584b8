/*
 * Moves a pitch to one that a whole timer divisor gives.
 */
#include "host/speaker/speaker_pitch.h"

#include <algorithm>

#include "platform/speaker.h"

namespace bke {

double SpeakerHz(int hz) {
  // 5000 Hz gives divisor 238, so about 5013.4 Hz; zero or less counts as 1.
  const long divisor = static_cast<long>(kTimerHz) / std::max(1, hz);
  return kTimerHz / static_cast<double>(std::max(1L, divisor));
}

}  // namespace bke
