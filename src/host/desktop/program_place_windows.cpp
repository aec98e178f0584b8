// Where the running program lies, on Windows: the module's own file name.
#include <windows.h>

#include <filesystem>

#include "host/desktop/program_place.h"
#include "platform/windows_text.h"

namespace bke {

std::string ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);  // cut off: a longer path
  }
  return Utf8Text(std::filesystem::path(name).parent_path().wstring());
}

std::string InstalledDataFolder(const std::string& programFolder, const std::string& fromProgram) {
  if (programFolder.empty() || fromProgram.empty()) return {};
  const std::filesystem::path folder =
      (std::filesystem::path(WideText(programFolder)) / WideText(fromProgram)).lexically_normal();
  return Utf8Text(folder.wstring());
}

}  // namespace bke
