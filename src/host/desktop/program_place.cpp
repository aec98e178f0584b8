#include "host/desktop/program_place.h"

#include <filesystem>

namespace bke {

std::string ProgramFolder() {
  // The link names the program itself, with every symlink on the way resolved:
  // a link to the game from a folder on PATH still finds the game's own tree.
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
}

std::string InstalledDataFolder(const std::string& programFolder, const std::string& fromProgram) {
  if (programFolder.empty() || fromProgram.empty()) return {};
  return (std::filesystem::path(programFolder) / fromProgram).lexically_normal().string();
}

}  // namespace bke
