/*
 * Finds, reads and writes the settings file, which holds one "name = value" per line.
 * ReadSettingsFile passes the text to ParseSettings, whose verdict becomes mayWrite, so that a
 * file this run could not understand is marked as one to leave alone. WriteSettingsFile does not
 * know of that mark: its caller must check it first. SettingsText and SetFromLine hold the same
 * names, so a new setting has to be added to both.
 */
#include "host/common/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/common/write_all.h"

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
  // The assignment yields the stored optional, so has_value() tells whether the value was
  // understood; if not, the field is left empty.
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
  // A last line without a newline ends at the end of the text; start then lands one past the size
  // and the loop stops.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    ++number;
    // The line was counted before this test, so blank lines and remarks do not shift the numbers
    // in warnings.
    if (line.empty() || line[0] == '#') continue;
    // The first equals sign splits the line, and both halves are trimmed again: "volume = 40"
    // gives "volume" and "40".
    const size_t equals = line.find('=');
    if (equals == std::string::npos ||
        !SetFromLine(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), layer)) {
      warnings.push_back("bke: " + where + " line " + std::to_string(number) + ": \"" + line +
                         "\" is not understood; using the defaults and leaving the file as it is");
      // One bad line also discards the settings of the lines before it, so a run does not start
      // from half a file.
      ok = false;
      return {};
    }
  }
  return layer;
}

// Only fields that hold a value get a line, so a setting that was not chosen goes on following the
// program's default.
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
  // O_NONBLOCK: a FIFO in its place must not hold the game up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  // The check is made on the open descriptor and not on the path, so the file checked is the very
  // file that is read.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // errno is kept before close, which may change it. Code 0 selects the message that has no
    // system error behind it.
    const int code = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    if (code == ENOENT) return file;  // not written yet
    warnings.push_back("bke: cannot read " + path + ": " +
                       (code ? std::strerror(code) : "not a plain file") + "; using the defaults");
    file.mayWrite = false;
    return file;
  }
  // A settings file is a few lines: anything far larger is not one.
  constexpr size_t kLimit = 64 * 1024;
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  // The size is tested after each read, so the text can pass the limit by up to one buffer; that
  // excess is how the check below recognises a file that is too large.
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kLimit) {
    text.append(buffer, static_cast<size_t>(n));
  }
  const int readError = n < 0 ? errno : 0;
  ::close(fd);
  if (readError != 0 || text.size() > kLimit) {
    warnings.push_back("bke: cannot read " + path + ": " +
                       (readError ? std::strerror(readError) : "larger than a settings file") +
                       "; using the defaults");
    file.mayWrite = false;
    return file;
  }
  bool ok = true;
  file.settings = ParseSettings(text, path, ok, warnings);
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
  // create_directories also returns false when the directory was already there, so only the error
  // code tells a failure.
  if (!directory.empty() && !std::filesystem::create_directories(directory, made) && made) {
    return fail(made.value());
  }
  // A name of its own, so that two games saving at once cannot mix their lines.
  std::string temporary = path + ".XXXXXX";
  // mkstemp writes the chosen name over the six X's in place, which is why it needs the string's
  // own buffer.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(errno);
  int code = 0;
  // mkstemp makes the file readable by its owner alone, so the usual mode is set here. The fsync
  // comes before the rename so that after a crash the settings' name does not stand for contents
  // that never reached the disk.
  if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, SettingsText(layer)) || ::fsync(fd) != 0) {
    // EIO stands in when errno is 0, because a code of 0 would let the rename below go ahead after
    // a failure.
    code = errno != 0 ? errno : EIO;
  }
  if (::close(fd) != 0 && code == 0) code = errno;
  // The temporary file lies in the same directory, so the rename replaces the old settings in one
  // step: a reader sees either the old file or the new one.
  if (code == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) code = errno;
  if (code == 0) return true;
  ::unlink(temporary.c_str());
  return fail(code);
}

}  // namespace bke
