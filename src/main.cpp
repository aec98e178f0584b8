// Picks the host, runs the game and turns its end into the exit status.
#include <filesystem>

#include "game/program.h"
#include "host/common/terminal_output.h"
#include "host/sdl/sdl_host.h"
#include "platform/command_line.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  // Before anything opens a file, so that none takes a standard descriptor.
  const bool outputWasClosed = bke::OpenMissingStandardDescriptors();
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
  return bke::WriteClosingScreen(status, outputWasClosed);
}
