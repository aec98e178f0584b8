// Where the running program lies, and where the data installed with it
// lies, found from the program's own place so that an installed tree works
// from wherever it is unpacked or installed.
#pragma once

#include <string>

namespace bke {

// The folder that holds the running program; empty when the system does not
// say.
std::string ProgramFolder();

// The data folder that an install puts beside the program's folder:
// `programFolder` followed by `fromProgram` (such as "../share/bke"), or empty
// when either is.
std::string InstalledDataFolder(const std::string& programFolder, const std::string& fromProgram);

}  // namespace bke
