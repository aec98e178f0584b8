/*
 * Creates a path's directories from the outermost inward, one mkdir per slash, moving on when
 * mkdir reports EEXIST.
 */
#include "host/common/make_directories.h"

#include <sys/stat.h>

#include <cerrno>

namespace bke {

bool MakeDirectories(const std::string& directory) {
  // The search starts at 1, so the slash of an absolute path does not yield an empty first part.
  for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    const std::string part = directory.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace bke
