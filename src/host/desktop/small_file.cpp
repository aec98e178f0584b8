#include "host/desktop/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bke {

SmallFile ReadSmallFile(const std::string& path, size_t limit) {
  SmallFile file;
  auto unreadable = [&](const std::string& why) {
    file.status = SmallFile::Status::kUnreadable;
    file.error = why;
    file.text.clear();
    return file;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return file;
    return unreadable(std::strerror(errno));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return unreadable("not a plain file");
  }
  char buffer[4096];
  ssize_t n = 0;
  // One byte past the limit tells a file of `limit` bytes from a larger one.
  while (file.text.size() <= limit && (n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    file.text.append(buffer, static_cast<size_t>(n));
  }
  const int readError = n < 0 ? errno : 0;
  ::close(fd);
  if (readError != 0) return unreadable(std::strerror(readError));
  if (file.text.size() > limit) {
    return unreadable("larger than " + std::to_string(limit) + " bytes");
  }
  file.status = SmallFile::Status::kRead;
  return file;
}

}  // namespace bke
