#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/machine.h"

namespace bke {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

[[noreturn]] void Fail(const char* message, const std::string& name) {
  throw PlatformError{message, "OpenDataFile (" + name + ")"};
}

}  // namespace

int OpenDataFile(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
    // Refused for reading and writing: a read-only file or medium.
    fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) errno = EACCES;  // missing, and cannot be created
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

std::string LocateDataFile(const std::string& name) {
  if (name.find('/') != std::string::npos || Exists(name)) return name;
  for (const std::string& dir : {machine.programDir, machine.dataDir}) {
    if (!dir.empty() && Exists(dir + "/" + name)) return dir + "/" + name;
  }
  return name;
}

}  // namespace bke
