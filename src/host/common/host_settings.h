// The settings of the desktop host, read from the environment. Free of SDL
// so that the parsing is tested on its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bke {

struct HostSettings {
  int scale = 0;  // window scale; 0: the largest that fits the desktop
  bool fullscreen = false;
  int volume = 25;  // 0..100; 0 mutes
};

inline constexpr int kMaxScale = 32;

// Reads BKE_SCALE (1..32), BKE_FULLSCREEN (0 or 1) and BKE_VOLUME (0..100)
// through `getEnv`, which gives null for an unset variable. A value that
// does not parse keeps the default and adds one line to `warnings`.
HostSettings ReadHostSettings(const std::function<const char*(const char*)>& getEnv,
                              std::vector<std::string>& warnings);

}  // namespace bke
