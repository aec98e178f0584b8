#pragma once

namespace bke {

// The PC timer's input clock and the period of the note timer that counts
// the length of a tone (2048 timer periods).
inline constexpr double kTimerHz = 1193180.0;
inline constexpr double kNotePeriod = 2048.0 / kTimerHz;

// Waits for the tone before to end, then starts a tone of `hz` for
// `duration` clock ticks and returns while it sounds. Duration 0 silences.
void PlayTone(int hz, float duration);

}  // namespace bke
