// Renders what the real bke shows at a moment of an end-to-end test: the
// game runs on the scripted host with the same keys the test sends, until it
// idles past the given end time, and its screen memory is written as a PNG.
//
// Usage: e2e_render OUT.png PROGRAM_DIR END_SECONDS [SECONDS KEY]...
// KEY is an xdotool key name: a single character, space, Return, Escape,
// Tab, BackSpace, Left, Right, Up or Down.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "game/program.h"
#include "host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "platform/png.h"

namespace {

std::string KeyEntry(const std::string& name) {
  static const std::map<std::string, std::string> kNamed = {
      {"space", " "},
      {"Return", "\r"},
      {"Escape", "\x1b"},
      {"Tab", "\t"},
      {"BackSpace", "\b"},
      {"Left", std::string{'\0', 75}},
      {"Right", std::string{'\0', 77}},
      {"Up", std::string{'\0', 72}},
      {"Down", std::string{'\0', 80}},
  };
  if (const auto it = kNamed.find(name); it != kNamed.end()) return it->second;
  if (name.size() == 1) return name;
  std::fprintf(stderr, "e2e_render: unknown key name %s\n", name.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: e2e_render OUT.png PROGRAM_DIR END_SECONDS [SECONDS KEY]...\n");
    return 2;
  }
  bke::ScriptedHost host;
  bke::ResetMachine(host);
  bke::machine.programDir = argv[2];  // where system.zfx lies, beside bke
  for (int i = 4; i + 1 < argc; i += 2) host.Key(std::atof(argv[i]), KeyEntry(argv[i + 1]));
  host.EndAt(std::atof(argv[3]));
  try {
    const int status = bke::RunBke();
    std::fprintf(stderr, "e2e_render: the game ended (status %d) before the end time\n", status);
    return 1;
  } catch (const bke::ScriptEnded&) {
  }
  if (!bke::WriteScreenPng(bke::machine.screen, argv[1])) {
    std::fprintf(stderr, "e2e_render: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
