// Where the settings file lies and how it is written whole, on POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "host/desktop/settings_file.h"
#include "host/desktop/write_all.h"

namespace bke {

std::string SettingsFilePath(const std::function<const char*(const char*)>& getEnv) {
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG rule says.
  const char* config = getEnv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/bke/settings";
  const char* home = getEnv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/bke/settings";
  return {};
}

bool WriteSettingsFile(const std::string& path, const SettingsLayer& layer, std::string& error) {
  auto fail = [&](int code) {
    error = std::strerror(code);
    return false;
  };
  std::error_code made;
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (!directory.empty() && !std::filesystem::create_directories(directory, made) && made) {
    return fail(made.value());
  }
  // A symlinked file (as dotfile managers keep them) stays a symlink: the
  // new text replaces its target, from a temporary file beside the target.
  const std::string target = SymlinkTarget(path);
  RemoveStaleTemporaries(target);
  // A name of its own, so that two games saving at once cannot mix their lines.
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(errno);
  int code = 0;
  if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, SettingsText(layer)) || ::fsync(fd) != 0) {
    code = errno != 0 ? errno : EIO;
  }
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
  if (code == 0) return true;
  ::unlink(temporary.c_str());
  return fail(code);
}

std::string SymlinkTarget(const std::string& path) {
  std::filesystem::path at = path;
  // As many links as the kernel follows; a loop beyond is left to fail.
  for (int links = 0; links < 40; ++links) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)) || ec) break;
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) break;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return at.string();
}

void RemoveStaleTemporaries(const std::string& path, double olderThanSeconds) {
  const std::filesystem::path file = path;
  const std::string prefix = file.filename().string() + ".";
  std::error_code ec;
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
  // increment(ec), not ++: a folder that fails while it is read must not throw.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    // mkstemp's six characters are letters and digits.
    if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0) continue;
    bool ours = true;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(name[i]);
      ours = ours && (std::isalnum(c) != 0);
    }
    struct stat st;
    if (!ours || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() ||
        std::difftime(std::time(nullptr), st.st_mtime) < olderThanSeconds) {
      continue;
    }
    ::unlink(entry.path().c_str());
  }
}

}  // namespace bke
