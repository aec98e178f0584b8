// Where the settings file lies on Windows (%APPDATA%\bke\settings) and how
// it is written whole: a temporary file beside it, flushed to the disk,
// then moved over it (MoveFileExW replaces a file that is there; rename
// does not on Windows).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "host/desktop/settings_file.h"
#include "host/desktop/write_all.h"
#include "platform/windows_text.h"

namespace bke {

namespace {

bool AbsoluteWindowsPath(const char* path) {
  if (!path) return false;
  const bool drive = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                     (path[2] == '\\' || path[2] == '/');
  const bool share = path[0] == '\\' && path[1] == '\\';
  return drive || share;
}

constexpr int kNameLetters = 6;

bool OursByName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kNameLetters || name.rfind(prefix, 0) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

// A new file of its own name, `target`.XXXXXX, so that two games saving at
// once cannot mix their lines.
int CreateTemporary(const std::string& target, std::string& temporary) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".";
    for (int i = 0; i < kNameLetters; ++i) temporary += kLetters[pick(device)];
    const int fd =
        ::_wopen(WideText(temporary).c_str(),
                 _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string SettingsFilePath(const std::function<const char*(const char*)>& getEnv) {
  const char* appData = getEnv("APPDATA");
  if (AbsoluteWindowsPath(appData)) return std::string(appData) + "\\bke\\settings";
  return {};
}

bool WriteSettingsFile(const std::string& path, const SettingsLayer& layer, std::string& error) {
  auto fail = [&](int code) {
    error = std::strerror(code);
    return false;
  };
  std::error_code made;
  const std::filesystem::path directory = std::filesystem::path(WideText(path)).parent_path();
  if (!directory.empty() && !std::filesystem::create_directories(directory, made) && made) {
    return fail(made.value());
  }
  // Links are not followed on Windows: the file at the path is replaced.
  RemoveStaleTemporaries(path);
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return fail(errno);
  int code = 0;
  if (!WriteAll(fd, SettingsText(layer)) || ::_commit(fd) != 0) code = errno != 0 ? errno : EIO;
  if (::_close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && !MoveFileExW(WideText(temporary).c_str(), WideText(path).c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    code = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  }
  if (code == 0) return true;
  ::_wunlink(WideText(temporary).c_str());
  return fail(code);
}

std::string SymlinkTarget(const std::string& path) { return path; }

void RemoveStaleTemporaries(const std::string& path, double olderThanSeconds) {
  const std::filesystem::path file = WideText(path);
  const std::string prefix = Utf8Text(file.filename().wstring()) + ".";
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : L".";
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  // increment(ec), not ++: a folder that fails while it is read must not throw.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    std::error_code kind;
    if (!OursByName(Utf8Text(entry.path().filename().wstring()), prefix) ||
        !entry.is_regular_file(kind) || entry.is_symlink(kind)) {
      continue;
    }
    const auto written = entry.last_write_time(kind);
    if (kind || std::chrono::duration<double>(now - written).count() < olderThanSeconds) continue;
    ::_wunlink(entry.path().c_str());
  }
}

}  // namespace bke
