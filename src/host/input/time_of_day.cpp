/*
 * Splits the wall clock into local hours, minutes and seconds: 01:01:01.5 gives 3661.5.
 */
#include "host/input/time_of_day.h"

#include <ctime>

namespace bke {

double LocalSecondsSinceMidnight() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

}  // namespace bke
