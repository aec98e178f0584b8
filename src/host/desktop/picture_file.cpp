#include "host/desktop/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/desktop/file_calls.h"
#include "host/desktop/write_all.h"

namespace bke {

PictureFile ClaimPictureFile(const std::string& directory) {
  for (int n = 1; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "bke-%04d.png", n);
    const std::string path = file_calls::InFolder(directory, name);
    // The file is ours only when it did not exist, even if another program
    // makes one of the same name at the same moment. The picture is then
    // written through this descriptor, never by opening the name again.
    const int fd = file_calls::CreateNew(path);
    if (fd >= 0) return {path, fd, {}};
    if (errno != EEXIST) return {{}, -1, std::strerror(errno)};
  }
  return {{}, -1, "all names from bke-0001.png to bke-9999.png are taken"};
}

bool WritePictureFile(PictureFile& file, const std::vector<uint8_t>& bytes) {
  if (file.fd < 0) return false;  // never claimed: `error` says why
  bool ok = WriteAll(file.fd, bytes.data(), bytes.size());
  if (!ok) file.error = std::strerror(errno != 0 ? errno : EIO);
  if (file_calls::Close(file.fd) != 0 && ok) {
    ok = false;
    file.error = std::strerror(errno);
  }
  file.fd = -1;
  if (!ok && !file.path.empty()) file_calls::Remove(file.path);
  return ok;
}

}  // namespace bke
