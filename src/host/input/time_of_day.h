#pragma once

namespace bke {

// Local seconds since midnight now, with the fraction of the second: the
// time of day at start that a host hands to the emulated clock.
double LocalSecondsSinceMidnight();

}  // namespace bke
