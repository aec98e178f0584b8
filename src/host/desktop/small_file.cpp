/*
 * Reads a file whole in pieces of up to 4096 bytes, giving up once it proves larger than the
 * limit.
 */
#include "host/desktop/small_file.h"

#include <cerrno>
#include <cstring>

#include "host/desktop/file_calls.h"

namespace bke {

SmallFile ReadSmallFile(const std::string& path, size_t limit) {
  SmallFile file;
  // Clears the text, so a read that fails halfway hands out no part of the file.
  auto unreadable = [&](const std::string& why) {
    file.status = SmallFile::Status::kUnreadable;
    file.error = why;
    file.text.clear();
    return file;
  };
  const int fd = file_calls::OpenToRead(path);
  if (fd < 0) {
    if (errno == ENOENT) return file;
    return unreadable(std::strerror(errno));
  }
  if (!file_calls::IsPlainFile(fd)) {
    file_calls::Close(fd);
    return unreadable("not a plain file");
  }
  char buffer[4096];
  long n = 0;
  // One byte past the limit tells a file of `limit` bytes from a larger one.
  while (file.text.size() <= limit && (n = file_calls::ReadSome(fd, buffer, sizeof buffer)) > 0) {
    file.text.append(buffer, static_cast<size_t>(n));
  }
  // errno is taken before Close, which may change it. When the limit ends the loop, n is still
  // positive and the size test below decides.
  const int readError = n < 0 ? errno : 0;
  file_calls::Close(fd);
  if (readError != 0) return unreadable(std::strerror(readError));
  if (file.text.size() > limit) {
    return unreadable("larger than " + std::to_string(limit) + " bytes");
  }
  file.status = SmallFile::Status::kRead;
  return file;
}

}  // namespace bke
