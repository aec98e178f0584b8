// What stands under a path, as the font's lookup needs to know it; each
// system's twin of data_file.cpp answers.
#pragma once

#include <string>

namespace bke {

// The length of the regular file at `path`, or -1 when there is none.
long RegularFileLength(const std::string& path);

// What stands under `path` that is not a regular file, for a warning: "a
// dangling symbolic link", "not a regular file", or "" when nothing stands
// there or it is a regular file.
std::string NotAFile(const std::string& path);

}  // namespace bke
