// The desktop host's command-line options. The host takes them before the
// game sees its command line: what is left is the game's command tail, so
// `bke --fullscreen DEMO` is the demonstration in full screen.
#pragma once

#include <string>
#include <vector>

#include "host/desktop/host_settings.h"

namespace bke {

struct HostOptions {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  SettingsLayer settings;              // what the options set for this run
  std::vector<std::string> gameWords;  // the rest, in order, for the game
  std::string error;                   // one line, for kUsageError
};

// Parses the arguments after the program name. Every word that begins
// with "--" is an option (anywhere on the line) until a word "--", after
// which everything is the game's; any other word is the game's.
HostOptions ParseHostOptions(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace bke
