#include "host/common/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace bke {

std::string ClaimPictureFile(const std::string& directory) {
  for (int n = 1; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "bke-%04d.png", n);
    const std::string path = directory.empty() ? name : directory + "/" + name;
    // O_EXCL: the file is ours only when it did not exist, even if another
    // program makes one of the same name at the same moment.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace bke
