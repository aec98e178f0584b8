// CPU seconds the calling thread has used, from /proc (utime + stime in
// clock ticks), as the benchmarks read it for a whole process.
#pragma once

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace bke {

inline double ThreadCpuSeconds() {
  std::ifstream in("/proc/thread-self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses and may
  // hold blanks: state is field 3, utime 14 and stime 15.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace bke
