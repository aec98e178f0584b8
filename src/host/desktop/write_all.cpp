/*
 * Calls write() again from the first byte not yet taken until none remain; a size of 0 succeeds
 * without any call.
 */
#include "host/desktop/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace bke {

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace bke
