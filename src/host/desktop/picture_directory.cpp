/*
 * Picks a directory for pictures and creates it if need be. ChoosePictureDirectory tries the
 * current directory first; only when that is home or not writable does XdgPicturesDir locate and
 * read the user-dirs file, whose text PicturesDirFromUserDirs parses. Where no pictures directory
 * can be named or made, the answer is "." after all.
 */
#include "host/desktop/picture_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string_view>

#include "host/desktop/quoted_text.h"
#include "host/desktop/small_file.h"

namespace bke {

namespace {

// Compares device and inode, not spelling, so "." matches an absolute or symlinked path. If either
// path cannot be examined, the answer is false.
bool SameDirectory(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  std::string found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos || line.compare(begin, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(begin + kKey.size());
    const size_t end = value.find_last_not_of(" \t\r");
    value = end == std::string::npos ? "" : value.substr(0, end + 1);
    // The size test comes first because a lone quote is both front and back, and size() - 2 below
    // would wrap around.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // Only the two forms the file may hold; the last line that sets it wins,
    // as when the shell reads the file.
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
      // Dropping the five characters of "$HOME" keeps the slash: with home "/home/u",
      // "$HOME/Pictures" becomes "/home/u/Pictures", and "$HOME" alone becomes home.
      found = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      found = value;
    }
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found.empty() ? home : found;
}

std::string XdgPicturesDir(const std::function<const char*(const char*)>& getEnv,
                           std::vector<std::string>& warnings) {
  const char* home = getEnv("HOME");
  if (!home || home[0] != '/') return {};
  const char* config = getEnv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset.
  const std::string configDir =
      config && config[0] == '/' ? std::string(config) : std::string(home) + "/.config";
  const std::string path = configDir + "/user-dirs.dirs";
  const SmallFile file = ReadSmallFile(path);
  if (file.status == SmallFile::Status::kUnreadable) {
    warnings.push_back("bke: cannot read " + QuotedPath(path) + ": " + file.error +
                       "; the pictures directory is the home directory");
  }
  return PicturesDirFromUserDirs(file.text, home);
}

PictureDirectory ChoosePictureDirectory(const std::function<const char*(const char*)>& getEnv,
                                        std::vector<std::string>& warnings) {
  const char* home = getEnv("HOME");
  const bool inHome = home && *home && SameDirectory(".", home);
  // Returning here keeps the user-dirs file unread, so it cannot cause a warning when the current
  // directory will do.
  if (!inHome && ::access(".", W_OK) == 0) return {".", false};
  const std::string pictures = XdgPicturesDir(getEnv, warnings);
  if (pictures.empty()) return {".", false};
  std::error_code made;
  std::filesystem::create_directories(pictures, made);
  // A directory that already exists leaves `made` clear; only a failure leads here.
  if (made) return {".", false};
  return {pictures, true};
}

}  // namespace bke
