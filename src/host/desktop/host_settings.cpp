/*
 * Parses settings text and merges layers of settings. ReadEnvironment fills a SettingsLayer from
 * three variables; a missing or refused value leaves its field unset, and a refused one also adds
 * a warning. Both forms of Apply copy only the fields that are set, so the order of calls decides
 * which source wins: the lowest goes first.
 */
#include "host/desktop/host_settings.h"

#include "host/desktop/quoted_text.h"

namespace bke {

namespace {

// Reads one variable into `out`; an unset or empty variable leaves it unset
// silently.
void ReadNumber(const std::function<const char*(const char*)>& getEnv, const char* name, int lo,
                int hi, std::optional<int>& out, std::vector<std::string>& warnings) {
  const char* value = getEnv(name);
  if (!value || !*value) return;
  out = WholeNumber(value, lo, hi);
  if (out) return;
  warnings.push_back(std::string("bke: ") + name + "=\"" + QuotedText(value) +
                     "\" is not a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + "; using the default");
}

}  // namespace

// The tests ask whether a field holds a value, not what it is: a layer that holds false for
// `muted` still unmutes what lies beneath.
void Apply(const SettingsLayer& layer, HostSettings& settings) {
  if (layer.scale) settings.scale = *layer.scale;
  if (layer.fullscreen) settings.fullscreen = *layer.fullscreen;
  if (layer.volume) settings.volume = *layer.volume;
  if (layer.muted) settings.muted = *layer.muted;
  if (layer.scaling) settings.scaling = *layer.scaling;
}

// Fills in no defaults: a field that neither layer sets stays unset. Volume 40 laid over volume 10
// and scale 3 gives volume 40 and scale 3.
void Apply(const SettingsLayer& layer, SettingsLayer& under) {
  if (layer.scale) under.scale = layer.scale;
  if (layer.fullscreen) under.fullscreen = layer.fullscreen;
  if (layer.volume) under.volume = layer.volume;
  if (layer.muted) under.muted = layer.muted;
  if (layer.scaling) under.scaling = layer.scaling;
}

std::optional<int> WholeNumber(const std::string& text, int lo, int hi) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow. Leading zeros count too: ten characters are refused even when they spell 1.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

std::optional<Scaling> ScalingNamed(const std::string& text) {
  if (text == "sharp") return Scaling::kSharp;
  if (text == "fill") return Scaling::kFill;
  return std::nullopt;
}

const char* ScalingName(Scaling scaling) { return scaling == Scaling::kSharp ? "sharp" : "fill"; }

SettingsLayer ReadEnvironment(const std::function<const char*(const char*)>& getEnv,
                              std::vector<std::string>& warnings) {
  SettingsLayer layer;
  ReadNumber(getEnv, "BKE_SCALE", 1, kMaxScale, layer.scale, warnings);
  ReadNumber(getEnv, "BKE_VOLUME", 0, 100, layer.volume, warnings);
  // An on/off setting: only 0 and 1, said as such.
  const char* fullscreen = getEnv("BKE_FULLSCREEN");
  if (fullscreen && *fullscreen) {
    const std::string value = fullscreen;
    // Compared as text, so "01" and "true" are refused with a warning.
    if (value == "0" || value == "1") {
      layer.fullscreen = value == "1";
    } else {
      warnings.push_back("bke: BKE_FULLSCREEN=\"" + QuotedText(value) +
                         "\" is neither 0 (a window) nor 1 (full screen); using the default");
    }
  }
  return layer;
}

}  // namespace bke
