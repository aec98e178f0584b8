// Writing a whole buffer to a descriptor: write() may take only part of it,
// or be interrupted by a signal.
#pragma once

#include <cstddef>
#include <string_view>

namespace bke {

// All `size` bytes at `data` to descriptor `fd`; false with errno set when
// the writing fails.
bool WriteAll(int fd, const void* data, size_t size);

inline bool WriteAll(int fd, std::string_view text) {
  return WriteAll(fd, text.data(), text.size());
}

}  // namespace bke
