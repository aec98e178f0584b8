// The numbered picture files that F12 writes.
#pragma once

#include <string>

namespace bke {

// Claims the first of bke-0001.png .. bke-9999.png that does not exist in
// `directory` by creating it, so that no file is ever overwritten, and
// returns its path; empty when none can be created.
std::string ClaimPictureFile(const std::string& directory);

}  // namespace bke
