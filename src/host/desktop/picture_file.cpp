#include "host/desktop/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/desktop/write_all.h"

namespace bke {

PictureFile ClaimPictureFile(const std::string& directory) {
  for (int n = 1; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "bke-%04d.png", n);
    const std::string path = directory.empty() ? name : directory + "/" + name;
    // O_EXCL: the file is ours only when it did not exist, even if another
    // program makes one of the same name at the same moment; nor does it
    // follow a symlink of that name. The picture is then written through
    // this descriptor, never by opening the name again.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return {path, fd, {}};
    if (errno != EEXIST) return {{}, -1, std::strerror(errno)};
  }
  return {{}, -1, "all names from bke-0001.png to bke-9999.png are taken"};
}

bool WritePictureFile(PictureFile& file, const std::vector<uint8_t>& bytes) {
  if (file.fd < 0) return false;  // never claimed: `error` says why
  bool ok = WriteAll(file.fd, bytes.data(), bytes.size());
  if (!ok) file.error = std::strerror(errno != 0 ? errno : EIO);
  if (::close(file.fd) != 0 && ok) {
    ok = false;
    file.error = std::strerror(errno);
  }
  file.fd = -1;
  if (!ok && !file.path.empty()) ::unlink(file.path.c_str());
  return ok;
}

}  // namespace bke
