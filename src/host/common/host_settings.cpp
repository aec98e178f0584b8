#include "host/common/host_settings.h"

#include <optional>

namespace bke {

namespace {

// A whole number written in decimal digits only, within lo..hi.
std::optional<int> WholeNumber(const std::string& text, int lo, int hi) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

// Sets `out` from the variable when it holds a number within lo..hi; an
// unset or empty variable keeps the default silently.
void ReadNumber(const std::function<const char*(const char*)>& getEnv, const char* name, int lo,
                int hi, int& out, std::vector<std::string>& warnings) {
  const char* value = getEnv(name);
  if (!value || !*value) return;
  if (const std::optional<int> n = WholeNumber(value, lo, hi)) {
    out = *n;
    return;
  }
  warnings.push_back(std::string("bke: ") + name + "=\"" + value +
                     "\" is not a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + "; using the default");
}

}  // namespace

HostSettings ReadHostSettings(const std::function<const char*(const char*)>& getEnv,
                              std::vector<std::string>& warnings) {
  HostSettings s;
  ReadNumber(getEnv, "BKE_SCALE", 1, kMaxScale, s.scale, warnings);
  int fullscreen = 0;
  ReadNumber(getEnv, "BKE_FULLSCREEN", 0, 1, fullscreen, warnings);
  s.fullscreen = fullscreen == 1;
  ReadNumber(getEnv, "BKE_VOLUME", 0, 100, s.volume, warnings);
  return s;
}

}  // namespace bke
