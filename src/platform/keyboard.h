#pragma once

#include <string>

namespace bke {

// Takes the oldest key from the keyboard buffer without waiting: an empty
// text when none waits, one character, or code 0 and the PC scan code.
// When nothing at all is pending, the host idles first (see Idle), so a
// polling loop does not spin a core.
std::string PollKey();

}  // namespace bke
