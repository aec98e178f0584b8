// Small files read whole on Windows: in binary mode, a plain file only.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/desktop/small_file.h"
#include "platform/windows_text.h"

namespace bke {

SmallFile ReadSmallFile(const std::string& path, size_t limit) {
  SmallFile file;
  auto unreadable = [&](const std::string& why) {
    file.status = SmallFile::Status::kUnreadable;
    file.error = why;
    file.text.clear();
    return file;
  };
  const int fd = ::_wopen(WideText(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    if (errno == ENOENT) return file;
    return unreadable(std::strerror(errno));
  }
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    ::_close(fd);
    return unreadable("not a plain file");
  }
  char buffer[4096];
  int n = 0;
  // One byte past the limit tells a file of `limit` bytes from a larger one.
  while (file.text.size() <= limit && (n = ::_read(fd, buffer, sizeof buffer)) > 0) {
    file.text.append(buffer, static_cast<size_t>(n));
  }
  const int readError = n < 0 ? errno : 0;
  ::_close(fd);
  if (readError != 0) return unreadable(std::strerror(readError));
  if (file.text.size() > limit) {
    return unreadable("larger than " + std::to_string(limit) + " bytes");
  }
  file.status = SmallFile::Status::kRead;
  return file;
}

}  // namespace bke
