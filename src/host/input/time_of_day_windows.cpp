// The local time of day on Windows, where localtime_s stands for localtime_r.
#include <ctime>

#include "host/input/time_of_day.h"

namespace bke {

double LocalSecondsSinceMidnight() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  ::localtime_s(&local, &ts.tv_sec);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

}  // namespace bke
