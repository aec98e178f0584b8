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
  std::string error;  // why no file could be claimed, or written
};

// Claims the first of bke-0001.png .. bke-9999.png that does not exist in
// `directory` by creating it, so that no file is ever overwritten. When none
// can be, `error` says why: all the names are taken, or the system's reason
// (a directory that cannot be written, a full disk).
PictureFile ClaimPictureFile(const std::string& directory);

// Writes `bytes` through the descriptor of the claim and closes it. When the
// writing fails (a full disk, say) the file is removed and the result is
// false, with the system's reason in `error`: no empty or cut-off picture is
// left.
bool WritePictureFile(PictureFile& file, const std::vector<uint8_t>& bytes);

}  // namespace bke
