// The data file on Windows: opened in binary mode, created only where
// nothing (not even a link) stands under its name, read at positions.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/data_file.h"
#include "platform/errors.h"
#include "platform/file_kind.h"
#include "platform/windows_text.h"

namespace bke {

long RegularFileLength(const std::string& path) {
  struct _stat64 st;
  if (::_wstat64(WideText(path).c_str(), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return static_cast<long>(st.st_size);
}

std::string NotAFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "";
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (RegularFileLength(path) >= 0) return "";
  return link ? "a dangling symbolic link" : "not a regular file";
}

namespace {

[[noreturn]] void Fail(const char* message, const std::string& name) {
  throw PlatformError{message, "OpenDataFile (" + name + ")"};
}

int Open(const std::wstring& name, int access) {
  return ::_wopen(name.c_str(), access | _O_BINARY | _O_NOINHERIT);
}

// Creates the file, failing where anything stands under the name: a link
// (dangling or not) is not followed to make its target.
int CreateNew(const std::wstring& name) {
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    errno = error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

}  // namespace

int OpenDataFile(const std::string& name) {
  const std::wstring wide = WideText(name);
  int fd = Open(wide, _O_RDWR);
  if (fd < 0 && errno == ENOENT) {
    fd = CreateNew(wide);
    if (fd >= 0) {
      std::fprintf(stderr, "bke: %s was found nowhere; it is created empty, so no text will show\n",
                   name.c_str());
    }
  } else if (fd < 0 && errno == EACCES) {
    // Refused for reading and writing: a read-only file or medium.
    fd = Open(wide, _O_WRONLY);
    if (fd < 0) fd = Open(wide, _O_RDONLY);
  }
  if (fd < 0) Fail(errno == ENOENT ? "Path not found" : "Path/File access error", name);
  return fd;
}

std::string ReadBytesAt(int handle, long position, int count) {
  if (position < 1) throw PlatformError{"Bad record number", "ReadBytesAt"};
  std::string bytes(count, '\0');
  const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(handle));
  long done = 0;
  while (done < count) {
    // A read at a position of its own, as pread: the offset rides along.
    const unsigned long long at = static_cast<unsigned long long>(position - 1 + done);
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(count - done), &got, &where) ||
        got == 0) {
      break;  // past the end (or unreadable): the rest stays 0
    }
    done += static_cast<long>(got);
  }
  return bytes;
}

long FileLength(int handle) {
  struct _stat64 st;
  return ::_fstat64(handle, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

void CloseDataFile(int handle) { ::_close(handle); }

}  // namespace bke
