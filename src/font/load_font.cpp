#include "font/font.h"

#include "platform/data_file.h"

namespace bke {

std::array<std::string, 256> glyphs;

void LoadFont(const std::string& fontFile) {
  const int handle = OpenDataFile(LocateDataFile(fontFile));
  const long length = FileLength(handle);
  // The test follows the read, so at least one record is read; a last record
  // that the file ends inside is read with its missing bytes as 0.
  for (int k = 0;;) {
    glyphs[k] = ReadBytesAt(handle, 10 + 16L * k, 16);
    ++k;
    if (k > (length - 10) / 16.0 || k == 256) break;
  }
  CloseDataFile(handle);
}

}  // namespace bke
