/*
 * Turns the text of the settings file into a SettingsLayer and back. ReadSettingsFile loads the
 * text and hands it to ParseSettings, which cuts it into lines and passes names and values to
 * SetFromLine. Parsing is all or nothing, and its outcome becomes mayWrite. SettingsText writes
 * the names that SetFromLine accepts, so the two must change together.
 */
#include "host/desktop/settings_file.h"

#include <cctype>

#include "host/desktop/quoted_text.h"
#include "host/desktop/small_file.h"

namespace bke {

namespace {

// A carriage return counts as blank, so a file with CRLF line ends parses too; text of blanks
// alone gives an empty string.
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
  // The assignment comes before the test, so a bad value leaves the field empty; ParseSettings
  // then drops the whole layer. A name given twice keeps its last value.
  if (name == "fullscreen") return (layer.fullscreen = OnOff(value)).has_value();
  if (name == "mute") return (layer.muted = OnOff(value)).has_value();
  if (name == "scale") return (layer.scale = WholeNumber(value, 1, kMaxScale)).has_value();
  if (name == "volume") return (layer.volume = WholeNumber(value, 0, 100)).has_value();
  if (name == "scaling") return (layer.scaling = ScalingNamed(value)).has_value();
  return false;
}

}  // namespace

SettingsLayer ParseSettings(const std::string& text, const std::string& where, bool& ok,
                            std::vector<std::string>& warnings) {
  SettingsLayer layer;
  ok = true;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the warning gives the line's true
    // place in the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos ||
        !SetFromLine(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), layer)) {
      warnings.push_back("bke: " + QuotedPath(where) + " line " + std::to_string(number) + ": \"" +
                         QuotedText(line) +
                         "\" is not understood; using the defaults and leaving the file as it is");
      ok = false;
      return {};
    }
  }
  return layer;
}

// Each test asks whether the setting is present, not what it holds: a volume of 0 is still written
// as "volume = 0", while an unset one gets no line and reads back as unset.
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
  const SmallFile read = ReadSmallFile(path);
  if (read.status == SmallFile::Status::kMissing) return file;  // not written yet
  if (read.status == SmallFile::Status::kUnreadable) {
    warnings.push_back("bke: cannot read " + QuotedPath(path) + ": " + read.error +
                       "; using the defaults");
    file.mayWrite = false;
    return file;
  }
  bool ok = true;
  file.settings = ParseSettings(read.text, path, ok, warnings);
  file.mayWrite = ok;
  return file;
}

}  // namespace bke
