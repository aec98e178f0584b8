// Picks the host, runs the game and turns its end into the exit status.
#include <unistd.h>

#include <filesystem>

#include "game/program.h"
#include "host/sdl/sdl_host.h"
#include "platform/command_line.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  std::unique_ptr<bke::Host> host = bke::OpenSdlHost();
  if (!host) return 1;
  bke::ResetMachine(*host);
  bke::SetCommandLine(argc, argv);
  std::error_code ec;
  bke::machine.programDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  bke::machine.dataDir = BKE_DATADIR;
  const int status = bke::RunBke(::isatty(STDOUT_FILENO) == 1);
  host.reset();  // close the window before the shell takes over
  return status;
}
