#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/file_kind.h"

namespace bke {

long RegularFileLength(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long>(st.st_size);
}

std::string NotAFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "";
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return "a dangling symbolic link";
  return RegularFileLength(path) < 0 ? "not a regular file" : "";
}

namespace {

[[noreturn]] void Fail(const char* message, const std::string& name) {
  throw PlatformError{message, "OpenDataFile (" + name + ")"};
}

}  // namespace

int OpenDataFile(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // Missing: created empty, but only where nothing stands under the name.
    // O_EXCL with O_NOFOLLOW never creates the target of a symlink, not even
    // of a dangling one, which then counts as a file that cannot be created.
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      std::fprintf(stderr, "bke: %s was found nowhere; it is created empty, so no text will show\n",
                   name.c_str());
    } else if (errno != ENOENT && errno != ENOTDIR) {
      errno = EACCES;
    }
  } else if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    // Refused for reading and writing: a read-only file or medium.
    fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    Fail(errno == ENOENT || errno == ENOTDIR ? "Path not found" : "Path/File access error", name);
  }
  return fd;
}

std::string ReadBytesAt(int handle, long position, int count) {
  if (position < 1) throw PlatformError{"Bad record number", "ReadBytesAt"};
  std::string bytes(count, '\0');
  long done = 0;
  while (done < count) {
    const ssize_t got = ::pread(handle, bytes.data() + done, count - done, position - 1 + done);
    if (got <= 0) break;  // past the end (or unreadable): the rest stays 0
    done += got;
  }
  return bytes;
}

long FileLength(int handle) {
  struct stat st;
  return ::fstat(handle, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

void CloseDataFile(int handle) { ::close(handle); }

}  // namespace bke
