// A switch for the start-up benchmark (bench/run) and the window test, kept
// apart from presentation: with BKE_TRACE_FIRST_FRAME=1 in the environment
// a host reports on standard error when it has shown its first frame.
#pragma once

namespace bke {

class FirstFrameTrace {
 public:
  // Reads the switch from the environment.
  FirstFrameTrace();
  // A frame has just been shown; the first one is reported as
  // "bke: first frame at SECONDS.NANOSECONDS" on CLOCK_MONOTONIC, the clock
  // a caller measures its own start from.
  void Shown();

 private:
  bool wanted_ = false;
  bool reported_ = false;
};

}  // namespace bke
