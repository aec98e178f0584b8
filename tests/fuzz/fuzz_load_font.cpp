// Feeds arbitrary bytes to LoadFont as the font file and checks the glyph
// table it leaves: every entry empty or exactly 16 bytes, the number of
// records read min(256, max(1, ceil((L - 9) / 16))), each the file's bytes
// with zeros past its end.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "font/font.h"

namespace {

// One file for the whole run, rewritten for every input: in memory when
// /dev/shm is there (truncating a file on disk costs far more than the loader
// itself), unlinked at once and reached through /proc/self/fd, so that no run
// leaves it behind, however it ends.
struct FontFile {
  int fd = -1;
  std::string path;
};

const FontFile& TheFontFile() {
  static const FontFile file = [] {
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string name = std::string(dir) + "/fuzz_load_font_XXXXXX";
    FontFile f;
    f.fd = ::mkstemp(name.data());
    if (f.fd < 0) std::abort();
    f.path = "/proc/self/fd/" + std::to_string(f.fd);
    if (::access(f.path.c_str(), R_OK) == 0) {
      ::unlink(name.c_str());
    } else {
      f.path = name;  // no /proc: the named file stays
    }
    return f;
  }();
  return file;
}

void Check(bool ok, const char* what, size_t length, int entry) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_load_font: %s (file length %zu, entry %d)\n", what, length, entry);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FontFile& file = TheFontFile();
  if (::ftruncate(file.fd, 0) != 0) std::abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(file.fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }

  bke::glyphs.fill({});
  bke::LoadFont(file.path);

  const size_t records = size <= 9 ? 1 : std::min<size_t>(256, (size - 9 + 15) / 16);
  for (size_t k = 0; k < 256; ++k) {
    const std::string& g = bke::glyphs[k];
    if (k >= records) {
      Check(g.empty(), "entry past the last record is not empty", size, static_cast<int>(k));
      continue;
    }
    Check(g.size() == 16, "entry read is not 16 bytes", size, static_cast<int>(k));
    for (size_t i = 0; i < 16; ++i) {
      const size_t at = 9 + 16 * k + i;
      const char expected = at < size ? static_cast<char>(data[at]) : '\0';
      Check(g[i] == expected, "entry differs from the file", size, static_cast<int>(k));
    }
  }
  return 0;
}
