// The settings of the desktop host and where they come from: built-in
// defaults, the settings file, the environment and the command line, each
// later source winning over the earlier ones. Free of SDL so that the
// parsing is tested on its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/picture_fit.h"

namespace bke {

struct HostSettings {
  int scale = 0;  // window scale; 0: the largest that fits the desktop
  bool fullscreen = false;
  int volume = 25;  // 0..100; 0 is silent
  bool muted = false;
  Scaling scaling = Scaling::kSharp;
};

// What one source says: a field it leaves unset keeps the value beneath.
struct SettingsLayer {
  std::optional<int> scale;
  std::optional<bool> fullscreen;
  std::optional<int> volume;
  std::optional<bool> muted;
  std::optional<Scaling> scaling;
};

inline constexpr int kMaxScale = 32;

// Lays `layer` over `settings`, or over another layer.
void Apply(const SettingsLayer& layer, HostSettings& settings);
void Apply(const SettingsLayer& layer, SettingsLayer& under);

// A whole number written in decimal digits only, within lo..hi.
std::optional<int> WholeNumber(const std::string& text, int lo, int hi);
// "sharp" or "fill".
std::optional<Scaling> ScalingNamed(const std::string& text);
const char* ScalingName(Scaling scaling);

// Reads BKE_SCALE (1..32), BKE_FULLSCREEN (0 or 1) and BKE_VOLUME (0..100)
// through `getEnv`, which gives null for an unset variable. A value that
// does not parse is left unset and adds one line to `warnings`.
SettingsLayer ReadEnvironment(const std::function<const char*(const char*)>& getEnv,
                              std::vector<std::string>& warnings);

}  // namespace bke
