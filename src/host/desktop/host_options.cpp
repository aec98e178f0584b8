/*
 * Sorts the command line into a layer of settings, the words meant for the game, and an action.
 * ParseHostOptions goes through the words once and looks each option up in two tables, one of
 * plain flags and one of options with a number, so a new option of either kind needs a table row
 * and a line in UsageText. A later option overwrites an earlier one for the same field, and
 * --help, --version or an error ends the walk at once.
 */
#include "host/desktop/host_options.h"

#include "host/desktop/quoted_text.h"

namespace bke {

namespace {

struct Flag {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing, and it
  // lets the table be constexpr.
  void (*set)(SettingsLayer&);
};

constexpr Flag kFlags[] = {
    {"--fullscreen", [](SettingsLayer& s) { s.fullscreen = true; }},
    {"--window", [](SettingsLayer& s) { s.fullscreen = false; }},
    {"--mute", [](SettingsLayer& s) { s.muted = true; }},
    {"--sharp", [](SettingsLayer& s) { s.scaling = Scaling::kSharp; }},
    {"--fill", [](SettingsLayer& s) { s.scaling = Scaling::kFill; }},
};

// Options with a whole-number value, given as "--scale 2" or "--scale=2".
struct Valued {
  const char* name;
  int lo, hi;
  // Names the field of SettingsLayer to fill, so that one loop can serve options that set
  // different fields.
  std::optional<int> SettingsLayer::*field;
};

constexpr Valued kValued[] = {
    {"--scale", 1, kMaxScale, &SettingsLayer::scale},
    {"--volume", 0, 100, &SettingsLayer::volume},
};

}  // namespace

HostOptions ParseHostOptions(const std::vector<std::string>& args) {
  HostOptions options;
  // The result still carries the settings and game words gathered before the error, so a caller
  // has to look at the action first.
  auto fail = [&](const std::string& message) {
    options.action = HostOptions::Action::kUsageError;
    options.error = message;
    return options;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // rfind from position 0 tests only the start of the word. A word with a single dash, such as
    // "-x", therefore goes to the game as well.
    if (optionsEnded || word.rfind("--", 0) != 0) {
      options.gameWords.push_back(word);
      continue;
    }
    if (word == "--") {
      // From here on even a word like "--mute" is passed to the game.
      optionsEnded = true;
      continue;
    }
    if (word == "--help") {
      options.action = HostOptions::Action::kHelp;
      return options;
    }
    if (word == "--version") {
      options.action = HostOptions::Action::kVersion;
      return options;
    }
    bool known = false;
    for (const Flag& flag : kFlags) {
      if (word != flag.name) continue;
      flag.set(options.settings);
      known = true;
    }
    for (const Valued& v : kValued) {
      const std::string name = v.name;
      std::string value;
      if (word == name) {
        if (i + 1 == args.size()) return fail(name + " needs a value");
        // Moving i on keeps the value from being read again as a word of its own. Whatever follows
        // is taken, so "--scale --mute" fails as a bad number; `word` still refers to the option.
        value = args[++i];
      } else if (word.rfind(name + "=", 0) == 0) {
        // For "--scale=2" the name is 7 characters long, so the value starts at position 8 and is
        // "2".
        value = word.substr(name.size() + 1);
      } else {
        continue;
      }
      options.settings.*v.field = WholeNumber(value, v.lo, v.hi);
      if (!(options.settings.*v.field)) {
        return fail(name + " \"" + QuotedText(value) + "\" is not a whole number from " +
                    std::to_string(v.lo) + " to " + std::to_string(v.hi));
      }
      known = true;
    }
    if (!known) return fail("unknown option " + QuotedText(word));
  }
  return options;
}

// The ranges are written out by hand here, so they have to be changed together with kMaxScale and
// the limits in kValued.
std::string UsageText() {
  return "Usage: bke [OPTION]... [DEMO]\n"
         "Boter, Kaas en Eieren (tic-tac-toe). DEMO: the computer plays both sides.\n"
         "\n"
         "  --fullscreen  start in full screen\n"
         "  --window      start in a window\n"
         "  --scale N     a window N times 640 by 480 (1 to 32)\n"
         "  --sharp       scale by whole factors, black bars around (the default)\n"
         "  --fill        scale the picture as large as the window allows\n"
         "  --volume N    loudness 0 to 100 (0 is silent)\n"
         "  --mute        start with the sound off\n"
         "  --help        show this text and end\n"
         "  --version     show the version and end\n"
         "\n"
         "Options win over BKE_SCALE, BKE_FULLSCREEN and BKE_VOLUME, which win over\n"
         "the settings file, $XDG_CONFIG_HOME/bke/settings (~/.config/bke/settings).\n"
         "Keys: Alt+Enter or F11 full screen, F12 picture, Ctrl+M sound, Ctrl+S scaling.\n";
}

}  // namespace bke
