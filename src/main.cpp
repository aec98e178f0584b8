// Picks the host, runs the game and turns its end into the exit status.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "game/program.h"
#include "host/sdl/sdl_host.h"
#include "platform/command_line.h"
#include "platform/machine.h"
#include "platform/text_screen.h"

int main(int argc, char** argv) {
  std::unique_ptr<bke::Host> host = bke::OpenSdlHost();
  if (!host) return 1;
  bke::ResetMachine(*host);
  bke::SetCommandLine(argc, argv);
  std::error_code ec;
  bke::machine.programDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  bke::machine.dataDir = BKE_DATADIR;
  const int status = bke::RunBke();
  host.reset();  // close the window before the shell takes over
  // The text screen outlives the window: its rows go to the terminal.
  if (bke::machine.textMode && bke::machine.text.lastRowWritten > 0) {
    std::fputs(bke::TextScreenDump(::isatty(STDOUT_FILENO) == 1).c_str(), stdout);
  }
  return status;
}
