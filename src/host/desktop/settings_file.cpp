#include "host/desktop/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "host/desktop/quoted_text.h"
#include "host/desktop/small_file.h"
#include "host/desktop/write_all.h"

namespace bke {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

std::optional<bool> OnOff(const std::string& value) {
  if (value == "0") return false;
  if (value == "1") return true;
  return std::nullopt;
}

// Sets one setting from a line's name and value; false when either is not
// understood.
bool SetFromLine(const std::string& name, const std::string& value, SettingsLayer& layer) {
  if (name == "fullscreen") return (layer.fullscreen = OnOff(value)).has_value();
  if (name == "mute") return (layer.muted = OnOff(value)).has_value();
  if (name == "scale") return (layer.scale = WholeNumber(value, 1, kMaxScale)).has_value();
  if (name == "volume") return (layer.volume = WholeNumber(value, 0, 100)).has_value();
  if (name == "scaling") return (layer.scaling = ScalingNamed(value)).has_value();
  return false;
}

}  // namespace

std::string SettingsFilePath(const std::function<const char*(const char*)>& getEnv) {
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG rule says.
  const char* config = getEnv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/bke/settings";
  const char* home = getEnv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/bke/settings";
  return {};
}

SettingsLayer ParseSettings(const std::string& text, const std::string& where, bool& ok,
                            std::vector<std::string>& warnings) {
  SettingsLayer layer;
  ok = true;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos ||
        !SetFromLine(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), layer)) {
      warnings.push_back("bke: " + QuotedText(where, kQuotedPathLength) + " line " +
                         std::to_string(number) + ": \"" + QuotedText(line) +
                         "\" is not understood; using the defaults and leaving the file as it is");
      ok = false;
      return {};
    }
  }
  return layer;
}

std::string SettingsText(const SettingsLayer& layer) {
  std::string text = "# bke's settings; options and BKE_* variables win over them for a run.\n";
  if (layer.fullscreen)
    text += std::string("fullscreen = ") + (*layer.fullscreen ? "1" : "0") + "\n";
  if (layer.scale) text += "scale = " + std::to_string(*layer.scale) + "\n";
  if (layer.scaling) text += std::string("scaling = ") + ScalingName(*layer.scaling) + "\n";
  if (layer.volume) text += "volume = " + std::to_string(*layer.volume) + "\n";
  if (layer.muted) text += std::string("mute = ") + (*layer.muted ? "1" : "0") + "\n";
  return text;
}

SettingsFile ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings) {
  SettingsFile file;
  const SmallFile read = ReadSmallFile(path);
  if (read.status == SmallFile::Status::kMissing) return file;  // not written yet
  if (read.status == SmallFile::Status::kUnreadable) {
    warnings.push_back("bke: cannot read " + QuotedText(path, kQuotedPathLength) + ": " +
                       read.error + "; using the defaults");
    file.mayWrite = false;
    return file;
  }
  bool ok = true;
  file.settings = ParseSettings(read.text, path, ok, warnings);
  file.mayWrite = ok;
  return file;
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
