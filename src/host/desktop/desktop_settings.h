// The settings of one run of the desktop host, and the file that remembers
// what the player changes in the game (full screen, sound, scaling).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/desktop/host_settings.h"
#include "host/desktop/settings_file.h"

namespace bke {

class DesktopSettings {
 public:
  // The defaults, then the settings file, the environment and `options`,
  // each winning over the one before. Problems add lines to `warnings`.
  DesktopSettings(const std::function<const char*(const char*)>& getEnv,
                  const SettingsLayer& options, std::vector<std::string>& warnings);

  const HostSettings& current() const { return current_; }

  // Takes a change the player made into this run's settings and into the
  // file, which keeps what it said of the others. Empty when done (or when
  // there is no file to keep, or it is one this run could not read), else
  // the one-line warning.
  std::string Remember(const SettingsLayer& change);

 private:
  std::string path_;
  SettingsFile file_;
  HostSettings current_;
};

}  // namespace bke
