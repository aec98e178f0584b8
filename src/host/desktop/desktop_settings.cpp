/*
 * Builds a run's settings by applying layers in rising priority, and keeps the file's own layer
 * apart from the result.
 */
#include "host/desktop/desktop_settings.h"

#include "host/desktop/quoted_text.h"

namespace bke {

DesktopSettings::DesktopSettings(const std::function<const char*(const char*)>& getEnv,
                                 const SettingsLayer& options, std::vector<std::string>& warnings)
    : path_(SettingsFilePath(getEnv)) {
  if (!path_.empty()) file_ = ReadSettingsFile(path_, warnings);
  Apply(file_.settings, current_);
  Apply(ReadEnvironment(getEnv, warnings), current_);
  Apply(options, current_);
}

std::string DesktopSettings::Remember(const SettingsLayer& change) {
  Apply(change, current_);
  if (path_.empty() || !file_.mayWrite) return {};
  // The change goes on top of the file's layer and not of current_, so values from the environment
  // or the options of this run do not end up in the file.
  SettingsLayer written = file_.settings;
  Apply(change, written);
  std::string error;
  if (!WriteSettingsFile(path_, written, error)) {
    return "bke: cannot save the settings in " + QuotedPath(path_) + ": " + error;
  }
  // Taken over only after a successful write, so file_ keeps matching what was last read or saved.
  file_.settings = written;
  return {};
}

}  // namespace bke
