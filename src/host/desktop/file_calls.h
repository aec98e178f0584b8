// The few descriptor calls of the desktop's own files whose names and flags
// differ between POSIX and Windows' C runtime (which takes UTF-16 names and
// would translate line ends unless told binary). Paths are UTF-8. Each call
// fails as the system does: -1 with errno set.
#pragma once

#include <cstddef>
#include <string>

namespace bke::file_calls {

// Opens a file to read, without waiting for a FIFO's writer and without
// becoming the controlling terminal of a device.
int OpenToRead(const std::string& path);
// Creates a file to write, failing with EEXIST when the name is taken, even
// by a file made at the same moment or by a symlink.
int CreateNew(const std::string& path);
bool IsPlainFile(int fd);
// Bytes read, 0 at the end; a signal's interruption is read through.
long ReadSome(int fd, char* buffer, size_t size);
int Close(int fd);
void Remove(const std::string& path);
// `name` in `folder`, with the system's separator; `name` alone when
// `folder` is empty.
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace bke::file_calls
