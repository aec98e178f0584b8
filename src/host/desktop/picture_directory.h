// Where F12 saves its pictures: the current directory, as players expect,
// unless that is the home directory (where pictures would litter it) or
// cannot be written; then the XDG pictures directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bke {

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file, "$HOME/..." or
// absolute, the way xdg-user-dir reads it; `home` when the file sets none.
std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home);

// The XDG pictures directory: from $XDG_CONFIG_HOME/user-dirs.dirs (else
// ~/.config/user-dirs.dirs), else the home directory; empty without HOME.
// A user-dirs.dirs that is there but cannot be read as a small regular file
// (a FIFO, a device, far too large) is passed over with a line in
// `warnings`.
std::string XdgPicturesDir(const std::function<const char*(const char*)>& getEnv,
                           std::vector<std::string>& warnings);

struct PictureDirectory {
  std::string path;       // "." for the current directory
  bool fallback = false;  // true: the pictures directory, not the current one
};

// The directory for pictures, made when it does not exist yet; problems add
// lines to `warnings`.
PictureDirectory ChoosePictureDirectory(const std::function<const char*(const char*)>& getEnv,
                                        std::vector<std::string>& warnings);

}  // namespace bke
