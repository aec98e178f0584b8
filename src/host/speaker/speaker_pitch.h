// The pitch the PC speaker really sounds, for every host's speaker.
#pragma once

namespace bke {

// The pitch the speaker sounds for `hz`: the PC timer divides its 1193180 Hz
// clock by the whole divisor 1193180 div hz.
double SpeakerHz(int hz);

}  // namespace bke
