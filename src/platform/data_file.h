// Reading the one data file of the game, the font.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

// Opens for reading and writing; a missing file is created empty (never
// through a symlink), which standard error tells; a file that refuses
// reading and writing is opened for writing only, then for reading only.
int OpenDataFile(const std::string& name);
// `count` bytes from `position` (1 is the first byte); bytes past the end are 0.
std::string ReadBytesAt(int handle, long position, int count);
long FileLength(int handle);
void CloseDataFile(int handle);

// Where a data file of this name is found: the current directory, then
// beside the executable, then the installed data directory, except that an
// empty file in the current directory gives way to a font with glyphs in
// one of the other two. When it is found nowhere, the name itself, so that
// it is created in the current directory. A name with a path is taken as it
// is. Standard error tells of a file passed over and of a font without
// glyphs that is used.
std::string LocateDataFile(const std::string& name);

}  // namespace bke
