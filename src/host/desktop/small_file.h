// Reading the small text files the desktop host looks at besides the font
// (the settings file, XDG's user-dirs.dirs), safely whatever lies at their
// names: a FIFO, a device or a huge file must neither hold the game up nor
// fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace bke {

struct SmallFile {
  enum class Status { kRead, kMissing, kUnreadable };
  Status status = Status::kMissing;
  std::string text;   // kRead: the whole file
  std::string error;  // kUnreadable: why, in a few words
};

// A settings file is a few lines: anything far larger is not one.
inline constexpr size_t kSmallFileLimit = 64 * 1024;

// Reads the file at `path` when it is a regular file of at most `limit`
// bytes. It is opened without blocking (a FIFO with no writer would wait
// for one) and checked through the open descriptor, so it cannot be
// swapped in between. A name that does not exist is kMissing.
SmallFile ReadSmallFile(const std::string& path, size_t limit = kSmallFileLimit);

}  // namespace bke
