#pragma once

#include <string>

namespace bke {

// Makes `directory` and whichever of its parents are missing (mode 0755);
// true when it then exists. errno tells why not.
bool MakeDirectories(const std::string& directory);

}  // namespace bke
