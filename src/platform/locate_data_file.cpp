// Where the font is looked for: the same on every system.
#include "platform/data_file.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_kind.h"
#include "platform/machine.h"

namespace bke {

namespace {

// A font file holds glyphs when it is longer than its 9-byte header.
constexpr long kHeaderLength = 9;

}  // namespace

std::string LocateDataFile(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::vector<std::string> places{name};
  for (const std::string& dir : {machine.programDir, machine.dataDir}) {
    if (!dir.empty()) places.push_back(dir + "/" + name);
  }
  auto used = std::find_if(places.begin(), places.end(),
                           [](const std::string& p) { return RegularFileLength(p) >= 0; });
  if (used == places.end()) return name;  // to be created here
  if (used != places.begin()) {
    // Something else under the name here is passed over as no file: say so,
    // or the user would wonder why it is not used.
    const std::string what = NotAFile(name);
    if (!what.empty()) {
      std::fprintf(stderr, "bke: %s in the current directory is %s; the font %s is used instead\n",
                   name.c_str(), what.c_str(), used->c_str());
    }
  }
  if (used == places.begin() && RegularFileLength(name) == 0) {
    // The empty file that an earlier run left when it found no font is
    // passed over for a font installed since.
    const auto font = std::find_if(places.begin() + 1, places.end(), [](const std::string& p) {
      return RegularFileLength(p) > kHeaderLength;
    });
    if (font != places.end()) {
      std::fprintf(stderr,
                   "bke: %s in the current directory is empty; the font %s is used instead\n",
                   name.c_str(), font->c_str());
      return *font;
    }
  }
  if (RegularFileLength(*used) <= kHeaderLength) {
    std::fprintf(stderr, "bke: the font %s holds no glyphs, so no text will show\n", used->c_str());
  }
  return *used;
}

}  // namespace bke
