// What one wake from a timed sleep costs on this machine: the processor
// time, by the scheduler's count, of a thread that does nothing but sleep
// 10 ms and wake, as an audio thread does once a buffer. Every wake of bke's
// threads costs at least this much, so a thread's CPU has a floor of its
// wake-ups a second times this, whatever the thread does when awake. On a
// virtual machine it is tens of microseconds.
//
// Usage: bench_wake_cost
// Prints "wake_cost_us MICROSECONDS" (the median of 5 runs of 100 wakes).
// Linux only: it reads /proc/thread-self/schedstat.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// The thread's time on a processor so far, in nanoseconds; negative when
// the system does not tell.
double RunNanoseconds() {
  std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
  if (!f) return -1;
  unsigned long long ran = 0;
  const bool read = std::fscanf(f, "%llu", &ran) == 1;
  std::fclose(f);
  return read ? static_cast<double>(ran) : -1;
}

}  // namespace

int main() {
  constexpr int kWakes = 100;
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const double before = RunNanoseconds();
    if (before < 0) return 1;
    for (int i = 0; i < kWakes; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    runs.push_back((RunNanoseconds() - before) / kWakes / 1000);
  }
  std::sort(runs.begin(), runs.end());
  std::printf("wake_cost_us %.1f\n", runs[runs.size() / 2]);
}
