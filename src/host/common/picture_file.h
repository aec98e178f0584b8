// The numbered picture files that F12 writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bke {

// A picture file claimed by creating it, open for writing.
struct PictureFile {
  std::string path;  // empty when none could be claimed
  int fd = -1;
};

// Claims the first of bke-0001.png .. bke-9999.png that does not exist in
// `directory` by creating it, so that no file is ever overwritten.
PictureFile ClaimPictureFile(const std::string& directory);

// Writes `bytes` through the descriptor of the claim and closes it. When the
// writing fails (a full disk, say) the file is removed and the result is
// false: no empty or cut-off picture is left.
bool WritePictureFile(PictureFile& file, const std::vector<uint8_t>& bytes);

}  // namespace bke
