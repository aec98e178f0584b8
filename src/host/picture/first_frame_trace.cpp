/*
 * The constructor reads the environment once; Shown then returns at once unless the value was
 * exactly "1" and nothing was reported yet, so one object prints at most one line.
 */
#include "host/picture/first_frame_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace bke {

FirstFrameTrace::FirstFrameTrace() {
  const char* trace = std::getenv("BKE_TRACE_FIRST_FRAME");
  wanted_ = trace && std::strcmp(trace, "1") == 0;
}

void FirstFrameTrace::Shown() {
  if (!wanted_ || reported_) return;
  reported_ = true;
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  std::fprintf(stderr, "bke: first frame at %lld.%09ld\n", static_cast<long long>(ts.tv_sec),
               ts.tv_nsec);
}

}  // namespace bke
