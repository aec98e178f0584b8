// The settings file that remembers full screen, scale, volume, mute and
// scaling between runs: $XDG_CONFIG_HOME/bke/settings, else
// ~/.config/bke/settings. Lines of "name = value"; blank lines and lines
// that begin with '#' are passed over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/desktop/host_settings.h"

namespace bke {

// The file's path, from XDG_CONFIG_HOME (when absolute) or HOME; empty when
// there is neither.
std::string SettingsFilePath(const std::function<const char*(const char*)>& getEnv);

// The settings in `text`; `where` names the file in a warning. A line that
// does not parse gives one warning and leaves the whole text unused (the
// result is empty and `ok` false).
SettingsLayer ParseSettings(const std::string& text, const std::string& where, bool& ok,
                            std::vector<std::string>& warnings);

// The text of a file that holds the settings set in `layer`.
std::string SettingsText(const SettingsLayer& layer);

struct SettingsFile {
  SettingsLayer settings;
  // False when the file exists but could not be read or understood: it is
  // then left as it is, never written over.
  bool mayWrite = true;
};

// Reads the file at `path`. A missing file is the first run: the defaults,
// silently. An unreadable or malformed one gives one warning.
SettingsFile ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings);

// Writes `layer` to `path` whole or not at all: into a temporary file beside
// it, then renamed over it. Makes the directory when missing. A symlink at
// `path` is written through: its target is replaced the same way, beside
// itself. Temporary files that a killed run left there go first. On failure
// gives false and the reason in `error`.
bool WriteSettingsFile(const std::string& path, const SettingsLayer& layer, std::string& error);

// The file a symlink at `path` leads to, link after link (`path` itself
// when it is no symlink); it need not exist.
std::string SymlinkTarget(const std::string& path);

// Removes the temporary files `path`.XXXXXX that a write of it left behind
// when it was killed: regular files of this user, of that pattern only,
// untouched for `olderThanSeconds` (a game saving right now keeps its own).
void RemoveStaleTemporaries(const std::string& path, double olderThanSeconds = 60);

}  // namespace bke
