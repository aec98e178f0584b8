// The descriptor calls on Windows: UTF-16 names, binary mode, descriptors
// that child processes do not inherit.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <climits>

#include "host/desktop/file_calls.h"
#include "platform/windows_text.h"

namespace bke::file_calls {

// Without _O_BINARY the runtime would also take a Ctrl+Z byte as the end of the file.
int OpenToRead(const std::string& path) {
  return ::_wopen(WideText(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int CreateNew(const std::string& path) {
  // The permission argument counts only when a file is created; without _S_IWRITE the new file
  // would be marked read-only.
  return ::_wopen(WideText(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool IsPlainFile(int fd) {
  struct _stat64 st;
  return ::_fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
}

long ReadSome(int fd, char* buffer, size_t size) {
  // _read takes an unsigned count but returns an int, so a request is capped at INT_MAX. A larger
  // one is met only in part, and the caller has to go on reading until 0.
  return ::_read(fd, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

int Close(int fd) { return ::_close(fd); }

void Remove(const std::string& path) { ::_wunlink(WideText(path).c_str()); }

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

}  // namespace bke::file_calls
