/*
 * Checks how a font file becomes the table of 256 glyphs, and what LoadFont does when the file is
 * short, long, missing, read-only or impossible to open. The tests write a file into a temporary
 * directory, load it, and compare the table with the bytes at 9 + 16 * k for entry k. An entry
 * that was never read stays an empty string, while one that was read has 16 bytes, so the tests
 * can tell the two apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "font/font.h"
#include "platform/errors.h"
#include "support/as_ordinary_user.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace bke {
namespace {

// A font file of `length` bytes whose every byte tells its offset apart.
std::string FontBytes(long length) {
  std::string bytes(length, '\0');
  // Since 131 is odd, 256 bytes in a row are all different, so a record read a few bytes off does
  // not match. The pattern repeats every 256 bytes.
  for (long i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 255);
  return bytes;
}

// The 16 bytes of record k of `file`, zeros past its end.
std::string Record(const std::string& file, int k) {
  std::string r(16, '\0');
  for (int i = 0; i < 16; ++i) {
    const size_t at = 9 + 16 * static_cast<size_t>(k) + i;
    if (at < file.size()) r[i] = file[at];
  }
  return r;
}

class LoadFontTest : public ScriptedMachine {
 protected:
  void SetUp() override {
    ScriptedMachine::SetUp();
    // Entries left from an earlier test would pass for records read from this file.
    glyphs.fill({});
  }
  void TearDown() override { glyphs.fill({}); }
  TempDir dir;
};

struct LengthCase {
  long length;
  int records;  // min(256, max(1, ceil((length - 9) / 16)))
  friend std::ostream& operator<<(std::ostream& os, const LengthCase& c) {
    return os << c.length << " bytes";
  }
};

class FontLengthTest : public LoadFontTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(FontLengthTest, ReadsEveryRecordTheFileHoldsAndOneIncompleteOne) {
  const std::string file = FontBytes(GetParam().length);
  LoadFont(dir.Write("system.zfx", file));
  for (int k = 0; k < 256; ++k) {
    if (k < GetParam().records) {
      ASSERT_EQ(glyphs[k], Record(file, k)) << "entry " << k;
    } else {
      // Empty, not sixteen zeros: no record was read for this entry.
      ASSERT_TRUE(glyphs[k].empty()) << "entry " << k;
    }
  }
}

// The lengths lie on both sides of each step: 25 = 9 + 16 ends record 0 exactly, and byte 26
// starts record 1. 4090 starts the last record, 4105 completes it, and 5000 must still give 256.
INSTANTIATE_TEST_SUITE_P(Cases, FontLengthTest,
                         ::testing::Values(LengthCase{0, 1}, LengthCase{9, 1}, LengthCase{10, 1},
                                           LengthCase{25, 1}, LengthCase{26, 2}, LengthCase{41, 2},
                                           LengthCase{42, 3}, LengthCase{4089, 255},
                                           LengthCase{4090, 256}, LengthCase{4104, 256},
                                           LengthCase{4105, 256}, LengthCase{5000, 256}));

TEST_F(LoadFontTest, HeaderOnlyAndEmptyFilesLeaveEntryZeroAsSixteenZeros) {
  for (long length : {0L, 9L}) {
    glyphs.fill({});
    LoadFont(dir.Write("f" + std::to_string(length), FontBytes(length)));
    EXPECT_EQ(glyphs[0], std::string(16, '\0')) << length;
    EXPECT_TRUE(glyphs[1].empty()) << length;
  }
}

TEST_F(LoadFontTest, LastIncompleteRecordHasItsMissingBytesZero) {
  const std::string file = FontBytes(26);
  LoadFont(dir.Write("system.zfx", file));
  EXPECT_EQ(glyphs[1][0], file[25]);
  EXPECT_EQ(glyphs[1].substr(1), std::string(15, '\0'));
  glyphs.fill({});
  const std::string full = FontBytes(4090);
  LoadFont(dir.Write("system.zfx", full));
  EXPECT_EQ(glyphs[255][0], full[4089]);
  EXPECT_EQ(glyphs[255].substr(1), std::string(15, '\0'));
}

TEST_F(LoadFontTest, BottomRowOfTheLetterAIsAtOffset9Plus16Times65Plus15) {
  std::string file(4105, '\0');
  // Offset 1064 is the only byte that is not zero, so a shift by one byte or one record moves it
  // out of place.
  file[9 + 16 * 65 + 15] = '\x5A';
  LoadFont(dir.Write("system.zfx", file));
  EXPECT_EQ(glyphs['A'][15], '\x5A');
  EXPECT_EQ(glyphs['A'].substr(0, 15), std::string(15, '\0'));
  EXPECT_EQ(glyphs['B'], std::string(16, '\0'));
}

TEST_F(LoadFontTest, BytesAfterTheLastGlyphAreIgnored) {
  std::string file = FontBytes(4105);
  const std::string longer = file + std::string(895, '\xFF');
  LoadFont(dir.Write("long.zfx", longer));
  for (int k = 0; k < 256; ++k) ASSERT_EQ(glyphs[k], Record(file, k)) << k;
}

TEST_F(LoadFontTest, MissingFileIsCreatedEmptyAndGivesOnlyAnEmptyEntryZero) {
  const std::string path = dir / "system.zfx";
  LoadFont(path);
  ASSERT_TRUE(FileExists(path));
  EXPECT_EQ(SizeOf(path), 0);
  EXPECT_EQ(glyphs[0], std::string(16, '\0'));
  for (int k = 1; k < 256; ++k) EXPECT_TRUE(glyphs[k].empty()) << k;
  // The next start finds the empty file and does the same.
  glyphs.fill({});
  LoadFont(path);
  EXPECT_EQ(SizeOf(path), 0);
  EXPECT_EQ(glyphs[0], std::string(16, '\0'));
  EXPECT_TRUE(glyphs[1].empty());
}

TEST_F(LoadFontTest, MissingFileWithoutAPathIsCreatedInTheCurrentDirectory) {
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  LoadFont("system.zfx");
  // The current directory belongs to the whole process, so it is put back before the ASSERT, which
  // leaves the test when it fails.
  std::filesystem::current_path(saved);
  ASSERT_TRUE(FileExists(dir / "system.zfx"));
  EXPECT_EQ(SizeOf(dir / "system.zfx"), 0);
}

TEST_F(LoadFontTest, FileBesideTheProgramIsFoundWhenTheCurrentDirectoryHasNone) {
  std::filesystem::create_directories(dir / "cwd");
  std::filesystem::create_directories(dir / "prog");
  const std::string file = FontBytes(4105);
  dir.Write("prog/system.zfx", file);
  machine.programDir = dir / "prog";
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir / "cwd");
  LoadFont("system.zfx");
  std::filesystem::current_path(saved);
  EXPECT_EQ(glyphs[255], Record(file, 255));
  // Finding the font beside the program must also keep LoadFont from creating an empty one here,
  // as it does when there is none.
  EXPECT_FALSE(FileExists(dir / "cwd/system.zfx"));
}

TEST_F(LoadFontTest, MissingDirectoryEndsWithPathNotFound) {
  // Stays as it is if LoadFont returns without throwing, so the comparison then fails with a
  // readable text.
  std::string message = "no error";
  try {
    LoadFont(dir / "nowhere/system.zfx");
  } catch (const PlatformError& e) {
    message = e.message;
  }
  EXPECT_EQ(message, "Path not found");
}

TEST_F(LoadFontTest, ReadOnlyFontFileIsRead) {
  const std::string file = FontBytes(4105);
  const std::string path = dir.Write("system.zfx", file);
  ::chmod(path.c_str(), 0444);
  std::string why;
  // Root can open a file for writing whatever its mode says, so 0444 counts only for an ordinary
  // user. A loader that insisted on write access would fail here.
  const auto result = AsOrdinaryUser(
      [&] {
        LoadFont(path);
        return glyphs['A'] + glyphs[255];
      },
      why);
  if (!result) {
    // Not being able to give up root says nothing about the loader, so only that reason skips the
    // test; others fail it.
    if (why == kCannotDropRoot) GTEST_SKIP() << why;
    FAIL() << why;
  }
  EXPECT_EQ(*result, Record(file, 'A') + Record(file, 255));
}

TEST_F(LoadFontTest, FontFileThatCanNeitherBeOpenedNorCreatedIsAnAccessError) {
  // Here the parent directory exists but the name is taken, which gives a different error from the
  // missing directory above.
  std::filesystem::create_directory(dir / "system.zfx");  // a directory of that name
  std::string message = "no error";
  try {
    LoadFont(dir / "system.zfx");
  } catch (const PlatformError& e) {
    message = e.message;
  }
  EXPECT_EQ(message, "Path/File access error");
}

TEST_F(LoadFontTest, TheFontFileOfTheGameHoldsEveryGlyph) {
  const std::string path = BKE_SOURCE_DIR "/data/system.zfx";
  if (!FileExists(path)) GTEST_SKIP() << "data/system.zfx has not been made yet";
  // 9 header bytes and 256 records of 16, with nothing after them.
  EXPECT_EQ(SizeOf(path), 4105);
  LoadFont(path);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(glyphs[k].size(), 16u) << k;
  EXPECT_EQ(glyphs[' '], std::string(16, '\0'));
  EXPECT_EQ(glyphs[219], std::string(16, '\xFF'));                        // full block
  // Bytes run from the top row down, so eight zero rows come first for the lower half.
  EXPECT_EQ(glyphs[220], std::string(8, '\0') + std::string(8, '\xFF'));  // lower half
  EXPECT_EQ(glyphs[223], std::string(8, '\xFF') + std::string(8, '\0'));  // upper half
  for (int k = 33; k < 127; ++k) {
    EXPECT_NE(glyphs[k], std::string(16, '\0')) << "character " << k << " has no pixel";
  }
  EXPECT_NE(glyphs[16], std::string(16, '\0'));
  EXPECT_NE(glyphs[17], std::string(16, '\0'));
}

}  // namespace
}  // namespace bke
