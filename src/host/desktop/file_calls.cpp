/*
 * Wraps the POSIX descriptor calls, leaving errno for the caller to read after a failure.
 */
#include "host/desktop/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bke::file_calls {

int OpenToRead(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

int CreateNew(const std::string& path) {
  // The mode 0644 is still narrowed by the process's umask.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

bool IsPlainFile(int fd) {
  struct stat st;
  // This asks about the open file itself, so the answer holds even if the path has since come to
  // name another; a failed fstat counts as not plain.
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

long ReadSome(int fd, char* buffer, size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

int Close(int fd) { return ::close(fd); }

void Remove(const std::string& path) { ::unlink(path.c_str()); }

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace bke::file_calls
