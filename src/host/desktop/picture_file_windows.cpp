// F12's numbered picture files on Windows: created in binary mode, never
// over a file that is there.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/desktop/picture_file.h"
#include "host/desktop/write_all.h"
#include "platform/windows_text.h"

namespace bke {

PictureFile ClaimPictureFile(const std::string& directory) {
  for (int n = 1; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "bke-%04d.png", n);
    const std::string path = directory.empty() ? name : directory + "\\" + name;
    // _O_EXCL: the file is ours only when it did not exist; the picture is
    // then written through this descriptor, never by opening the name again.
    const int fd =
        ::_wopen(WideText(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
    if (fd >= 0) return {path, fd, {}};
    if (errno != EEXIST) return {{}, -1, std::strerror(errno)};
  }
  return {{}, -1, "all names from bke-0001.png to bke-9999.png are taken"};
}

bool WritePictureFile(PictureFile& file, const std::vector<uint8_t>& bytes) {
  if (file.fd < 0) return false;  // never claimed: `error` says why
  bool ok = WriteAll(file.fd, bytes.data(), bytes.size());
  if (!ok) file.error = std::strerror(errno != 0 ? errno : EIO);
  if (::_close(file.fd) != 0 && ok) {
    ok = false;
    file.error = std::strerror(errno);
  }
  file.fd = -1;
  if (!ok && !file.path.empty()) ::_wunlink(WideText(file.path).c_str());
  return ok;
}

}  // namespace bke
