// Picks the host, runs the game and turns its end into the exit status.
#include <cstdio>
#include <vector>

#include "font/font.h"
#include "game/program.h"
#include "host/desktop/host_options.h"
#include "host/desktop/program_place.h"
#include "host/desktop/quit_watchdog.h"
#include "host/desktop/terminal_output.h"
#include "host/sdl/sdl_host.h"
#include "platform/command_line.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  // Before anything opens a file, so that none takes a standard descriptor.
  const bool outputWasClosed = bke::OpenMissingStandardDescriptors();
  // The host's options first; the game's command line is what they leave.
  const bke::HostOptions options = bke::ParseHostOptions({argv + 1, argv + argc});
  switch (options.action) {
    case bke::HostOptions::Action::kHelp:
      return bke::WriteText(bke::UsageText(), outputWasClosed);
    case bke::HostOptions::Action::kVersion:
      return bke::WriteText("bke " BKE_VERSION "\n", outputWasClosed);
    case bke::HostOptions::Action::kUsageError:
      std::fprintf(stderr, "bke: %s (bke --help lists the options)\n", options.error.c_str());
      return 2;
    case bke::HostOptions::Action::kRun:
      break;
  }
  // Before anything slow (SDL, the display), so that SIGINT and SIGTERM end
  // the game the same way from its first moment; SDL then keeps its hands
  // off them.
  bke::StartQuitWatchdog(outputWasClosed, bke::ClosingScreenAhead());
  std::unique_ptr<bke::Host> host = bke::OpenSdlHost(options.settings, &bke::glyphs);
  if (!host) return 1;
  bke::ResetMachine(*host);
  std::vector<const char*> gameArgv = {argv[0]};
  for (const std::string& word : options.gameWords) gameArgv.push_back(word.c_str());
  bke::SetCommandLine(static_cast<int>(gameArgv.size()), gameArgv.data());
  bke::machine.programDir = bke::ProgramFolder();
  bke::machine.dataDir = bke::InstalledDataFolder(bke::machine.programDir, BKE_DATA_FROM_PROGRAM);
  const int status = bke::RunBke();
  // Only a game that switched back to the text screen leaves it behind.
  static const bke::TextScreen kNoClosingScreen;
  bke::GameEnded(status, bke::machine.textMode ? bke::machine.text : kNoClosingScreen);
  host.reset();  // close the window before the shell takes over
  // The text screen outlives the window: its rows go to the terminal.
  return bke::FinishProgram(status);
}
