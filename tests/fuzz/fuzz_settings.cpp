// Feeds arbitrary bytes to the desktop host's parsers of outside text: the
// command line (the input split into words at NUL bytes), the settings
// file, the BKE_* variables, user-dirs.dirs, and the quoting of all of them
// in messages. Checks what each promises: values only within their ranges,
// a malformed file used not at all, a settings file that reads back as it
// was written, and messages of one short line with no control byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/host_options.h"
#include "host/desktop/host_settings.h"
#include "host/desktop/picture_directory.h"
#include "host/desktop/quoted_text.h"
#include "host/desktop/settings_file.h"

namespace bke {
namespace {

void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_settings: %s: %.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// One line a terminal shows as it is: no control byte, no NUL, short.
void CheckMessage(const std::string& message, const char* what) {
  Check(message.size() < 600, what, message);
  for (const unsigned char c : message) Check(c >= 0x20 && c != 0x7f, what, message);
}

void CheckRanges(const SettingsLayer& s, const char* what) {
  Check(!s.scale || (*s.scale >= 1 && *s.scale <= kMaxScale), what);
  Check(!s.volume || (*s.volume >= 0 && *s.volume <= 100), what);
}

bool Same(const SettingsLayer& a, const SettingsLayer& b) {
  return a.scale == b.scale && a.fullscreen == b.fullscreen && a.volume == b.volume &&
         a.muted == b.muted && a.scaling == b.scaling;
}

void FuzzSettingsFile(const std::string& text) {
  std::vector<std::string> warnings;
  bool ok = false;
  const SettingsLayer layer = ParseSettings(text, "/c/bke/settings", ok, warnings);
  CheckRanges(layer, "a settings value out of its range");
  if (!ok) {
    Check(warnings.size() == 1, "a malformed settings file gives one warning");
    Check(Same(layer, SettingsLayer{}), "a malformed settings file is used in part");
    CheckMessage(warnings[0], "a settings warning is not one safe line");
    return;
  }
  Check(warnings.empty(), "a good settings file warns");
  // What is written reads back as it was.
  bool again = false;
  const SettingsLayer reread = ParseSettings(SettingsText(layer), "f", again, warnings);
  Check(again && Same(layer, reread), "the settings text does not read back", text);
}

void FuzzOptions(const std::string& text) {
  std::vector<std::string> words;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const HostOptions options = ParseHostOptions(words);
  CheckRanges(options.settings, "an option value out of its range");
  Check(options.gameWords.size() <= words.size(), "more game words than words");
  if (options.action == HostOptions::Action::kUsageError) {
    Check(!options.error.empty(), "a usage error without its line");
    CheckMessage(options.error, "a usage error is not one safe line");
  }
}

void FuzzEnvironment(const std::string& text) {
  const std::string value = text.substr(0, text.find('\0'));
  for (const char* name : {"BKE_SCALE", "BKE_VOLUME", "BKE_FULLSCREEN"}) {
    std::vector<std::string> warnings;
    const SettingsLayer layer = ReadEnvironment(
        [&](const char* asked) -> const char* {
          return std::string_view(asked) == name ? value.c_str() : nullptr;
        },
        warnings);
    CheckRanges(layer, "an environment value out of its range");
    Check(warnings.size() <= 1, "more than one warning for one variable");
    for (const std::string& w : warnings) CheckMessage(w, "an environment warning");
  }
}

void FuzzUserDirs(const std::string& text) {
  const std::string dir = PicturesDirFromUserDirs(text, "/h");
  Check(!dir.empty() && dir[0] == '/', "the pictures directory is not absolute", dir);
  Check(dir == "/" || dir.back() != '/', "the pictures directory ends in a slash", dir);
}

}  // namespace
}  // namespace bke

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  bke::FuzzSettingsFile(text);
  bke::FuzzOptions(text);
  bke::FuzzEnvironment(text);
  bke::FuzzUserDirs(text);
  bke::CheckMessage(bke::QuotedText(text), "QuotedText leaves an unsafe byte");
  return 0;
}
