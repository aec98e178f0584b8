/*
 * Exercises the data file functions on real files in a temporary directory. OpenDataFile gives a
 * handle that ReadBytesAt and FileLength take and CloseDataFile ends; failures arrive as
 * PlatformError, whose message the tests compare. Positions count from 1, and bytes past the end
 * read as zeros. The fixtures build on one another: the temporary directory, then a variant that
 * runs a body as an ordinary user, then one with three search directories. That last one serves
 * LocateDataFile, which returns the path to open and may explain its choice on standard error.
 */
#include "platform/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/errors.h"
#include "support/as_ordinary_user.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/windows_skip.h"

namespace bke {
namespace {

class DataFileTest : public ScriptedMachine {
 protected:
  TempDir dir;
};

// Turns the outcome of an open into a string, so that a test can compare it in one line. When the
// open succeeds the handle is closed at once and "no error" comes back, which matches none of the
// expected messages.
std::string OpenError(const std::string& path) {
  try {
    CloseDataFile(OpenDataFile(path));
  } catch (const PlatformError& e) {
    return e.message;
  }
  return "no error";
}

// Opens, reads `count` bytes at `position` and the length, closes.
std::string ReadWhole(const std::string& path, long position, int count) {
  const int h = OpenDataFile(path);
  // Joins the bytes and the length with a bar, so one comparison covers both: position 3 and count
  // 4 in "0123456789" give "2345|10".
  std::string s = ReadBytesAt(h, position, count) + "|" + std::to_string(FileLength(h));
  CloseDataFile(h);
  return s;
}

TEST_F(DataFileTest, MissingFileIsCreatedEmptyAndThatIsSaid) {
  const std::string path = dir / "system.zfx";
  ::testing::internal::CaptureStderr();
  const int h = OpenDataFile(path);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "bke: " + path + " was found nowhere; it is created empty, so no text will show\n");
  EXPECT_EQ(FileLength(h), 0);
  // Even in an empty file the result has the full length asked for, here 16 zero bytes.
  EXPECT_EQ(ReadBytesAt(h, 10, 16), std::string(16, '\0'));
  CloseDataFile(h);
  ASSERT_TRUE(FileExists(path));
  // Still 0 after the read at position 10: reading past the end must not make the file grow.
  EXPECT_EQ(SizeOf(path), 0);
}

TEST_F(DataFileTest, OpeningChangesNothingInAnExistingFile) {
  const std::string path = dir.Write("f", "hello");
  CloseDataFile(OpenDataFile(path));
  EXPECT_EQ(SizeOf(path), 5);
  EXPECT_EQ(ReadWhole(path, 1, 5), "hello|5");
}

struct ReadCase {
  const char* name;
  long position;
  int count;
  std::string bytes;
  friend std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }
};

class ReadBytesAtTest : public DataFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadBytesAtTest, GivesTheBytesAndZerosPastTheEnd) {
  const std::string path = dir.Write("f", "abcdefghij");
  const int h = OpenDataFile(path);
  EXPECT_EQ(ReadBytesAt(h, GetParam().position, GetParam().count), GetParam().bytes);
  CloseDataFile(h);
}

// The file holds ten bytes, so position 10 is the last. "AcrossTheEnd" asks for 6 from position 8:
// h, i and j are there and three zeros fill up the rest. Its expected string needs the explicit
// length 6, or it would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBytesAtTest,
    ::testing::Values(ReadCase{"FirstByte", 1, 1, "a"}, ReadCase{"Middle", 4, 3, "def"},
                      ReadCase{"Whole", 1, 10, "abcdefghij"},
                      ReadCase{"AcrossTheEnd", 8, 6, std::string("hij\0\0\0", 6)},
                      ReadCase{"JustPastTheEnd", 11, 2, std::string(2, '\0')},
                      ReadCase{"FarPastTheEnd", 1000000, 16, std::string(16, '\0')},
                      ReadCase{"NothingAsked", 3, 0, ""}));

TEST_F(DataFileTest, PositionBelowOneIsABadRecordNumber) {
  const int h = OpenDataFile(dir.Write("f", "abc"));
  // The first byte has position 1, so 0 is already out of range and not another name for the
  // start.
  for (long position : {0L, -1L, -100000L}) {
    std::string message = "no error";
    try {
      // The error concerns this read alone: the handle stays open through the three attempts and
      // is closed once after the loop.
      ReadBytesAt(h, position, 16);
    } catch (const PlatformError& e) {
      message = e.message;
    }
    EXPECT_EQ(message, "Bad record number") << position;
  }
  CloseDataFile(h);
}

TEST_F(DataFileTest, MissingDirectoryIsPathNotFound) {
  EXPECT_EQ(OpenError(dir / "no-such-dir/system.zfx"), "Path not found");
  // The failed open must not have created the missing directory on the way.
  EXPECT_FALSE(FileExists(dir / "no-such-dir"));
  // A path through a plain file has no directory there either.
  const std::string file = dir.Write("plain", "x");
  EXPECT_EQ(OpenError(file + "/system.zfx"), "Path not found");
}

TEST_F(DataFileTest, DanglingSymlinkIsNeitherFollowedNorItsTargetCreated) {
  BKE_SKIP_ON_WINDOWS("symbolic links need a privilege there");
  std::filesystem::create_directory(dir / "elsewhere");
  std::filesystem::create_symlink(dir / "elsewhere/target", dir / "system.zfx");
  // The directory "elsewhere" exists, so an open that followed the link and created its target
  // would succeed. Expecting the error and then looking for the target catches both halves of
  // that.
  EXPECT_EQ(OpenError(dir / "system.zfx"), "Path/File access error");
  EXPECT_FALSE(FileExists(dir / "elsewhere/target"));
  // A symlink to a font that is there is read through, as before.
  dir.Write("elsewhere/target", "font");
  EXPECT_EQ(ReadWhole(dir / "system.zfx", 1, 4), "font|4");
}

TEST_F(DataFileTest, NameOfADirectoryCanNeitherBeOpenedNorCreated) {
  std::filesystem::create_directory(dir / "sub");
  EXPECT_EQ(OpenError(dir / "sub"), "Path/File access error");
}

// Read-only, write-only and unreadable files, and a directory where nothing
// may be created: these need file permissions that hold for the test.
class DataFilePermissionTest : public DataFileTest {
 protected:
  // Runs the body through AsOrdinaryUser and compares the string it returns, because root is not
  // held back by permission bits. An empty result means the body could not be run, with the reason
  // in why: being unable to drop root skips the test, while another reason fails it.
  void Check(const std::function<std::string()>& body, const std::string& expected) {
    std::string why;
    const auto result = AsOrdinaryUser(body, why);
    if (!result) {
      if (why == kCannotDropRoot) GTEST_SKIP() << why;
      FAIL() << why;
    }
    EXPECT_EQ(*result, expected);
  }
};

TEST_F(DataFilePermissionTest, ReadOnlyFileIsOpenedForReading) {
  const std::string path = dir.Write("ro", "0123456789");
  ::chmod(path.c_str(), 0444);
  // Position 3 is the digit 2, since positions count from 1 and the digits from 0.
  Check([&] { return ReadWhole(path, 3, 4); }, "2345|10");
}

TEST_F(DataFilePermissionTest, WriteOnlyFileIsOpenedForWritingAndReadsAsZeros) {
  const std::string path = dir.Write("wo", "0123456789");
  ::chmod(path.c_str(), 0222);
  // The length is still the true 10, although the contents cannot be read and come back as four
  // zeros.
  Check([&] { return ReadWhole(path, 3, 4); }, std::string(4, '\0') + "|10");
}

TEST_F(DataFilePermissionTest, FileThatAllowsNothingIsAPathFileAccessError) {
  const std::string path = dir.Write("none", "0123456789");
  ::chmod(path.c_str(), 0000);
  Check([&] { return OpenError(path); }, "Path/File access error");
}

TEST_F(DataFilePermissionTest, MissingFileInADirectoryThatCannotBeWrittenIsAnAccessError) {
  const std::string locked = dir / "locked";
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0555);
  Check(
      [&] {
        // The body can hand back only one string, so a file that was created after all is reported
        // by adding " created", which breaks the comparison.
        return OpenError(locked + "/system.zfx") +
               (FileExists(locked + "/system.zfx") ? " created" : "");
      },
      "Path/File access error");
}

// The font is looked for in the current directory, beside the program, then
// in the installed data directory.
class LocateDataFileTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    // The current directory belongs to the whole process, so it is saved before the change and
    // TearDown puts it back. Otherwise later tests would start in this test's directory.
    saved = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "cwd");
    std::filesystem::create_directories(dir / "prog");
    std::filesystem::create_directories(dir / "data");
    std::filesystem::current_path(dir / "cwd");
    // These two fields tell LocateDataFile where to look after the current directory. They are set
    // after the base SetUp, so that its preparation comes first.
    machine.programDir = dir / "prog";
    machine.dataDir = dir / "data";
  }
  void TearDown() override { std::filesystem::current_path(saved); }
  std::filesystem::path saved;
};

TEST_F(LocateDataFileTest, PrefersTheCurrentDirectoryThenTheProgramThenTheDataDirectory) {
  // The files are added from the last place searched to the first, so each new one must win over
  // those already there. A hit in the current directory is returned as the bare name, the others
  // with their directory.
  EXPECT_EQ(LocateDataFile("system.zfx"), "system.zfx");  // nowhere: created here
  dir.Write("data/system.zfx", "d");
  EXPECT_EQ(LocateDataFile("system.zfx"), dir / "data/system.zfx");
  dir.Write("prog/system.zfx", "p");
  EXPECT_EQ(LocateDataFile("system.zfx"), dir / "prog/system.zfx");
  dir.Write("cwd/system.zfx", "c");
  EXPECT_EQ(LocateDataFile("system.zfx"), "system.zfx");
}

// What each run finds: the files in the current directory, beside the
// program and in the data directory ("-" none, else the file's length), the
// file used and what is said on standard error.
struct LookupCase {
  const char* name;
  long cwd, prog, data;
  const char* used;  // "cwd", "prog" or "data"
  const char* said;  // a part of the line on standard error; "" for none
  friend std::ostream& operator<<(std::ostream& os, const LookupCase& c) { return os << c.name; }
};

constexpr long kNone = -1;
// A length that counts as a font with glyphs: 4096 bytes more than the 9 that the table below uses
// for a file with only a header.
constexpr long kFont = 4105;

class LookupTest : public LocateDataFileTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, UsesTheFirstFontWithGlyphsOverAnEmptyFileHereAndSaysWhy) {
  const LookupCase& c = GetParam();
  // Only the first pair spells out its type; the loop deduces the element type from it and the
  // other two are converted.
  for (const auto& [where, length] :
       {std::pair{"cwd", c.cwd}, {"prog", c.prog}, {"data", c.data}}) {
    // Length 0 writes an empty file, which is a different case from kNone, where no file is
    // written.
    if (length != kNone) dir.Write(std::string(where) + "/system.zfx", std::string(length, 'g'));
  }
  ::testing::internal::CaptureStderr();
  const std::string used = LocateDataFile("system.zfx");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(used, std::string(c.used) == "cwd" ? "system.zfx"
                                               : dir / (std::string(c.used) + "/system.zfx"));
  // An empty said demands complete silence. Otherwise the given part must occur and exactly one
  // line may have been written, so a second message fails the test.
  if (*c.said == '\0') {
    EXPECT_EQ(said, "");
  } else {
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

// Only an empty file in the current directory gives way, and only to a file with glyphs. With
// lengths 0, 9 and none, the 9 bytes beside the program are no font, so "cwd" stays. With none, 0
// and a font, the empty file beside the program is used although the data directory has a font.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    ::testing::Values(LookupCase{"FontHere", kFont, kFont, kFont, "cwd", ""},
                      LookupCase{"FontBesideTheProgram", kNone, kFont, kFont, "prog", ""},
                      LookupCase{"FontInTheDataDirectory", kNone, kNone, kFont, "data", ""},
                      LookupCase{"EmptyHereGivesWayToTheProgramsFont", 0, kFont, kFont, "prog",
                                 "system.zfx in the current directory is empty; the font "},
                      LookupCase{"EmptyHereGivesWayToTheDataDirectorysFont", 0, kNone, kFont,
                                 "data", "current directory is empty; the font "},
                      LookupCase{"EmptyHereAndBesideGiveWayToTheDataFont", 0, 0, kFont, "data",
                                 "is used instead"},
                      LookupCase{"EmptyHereAndNoFontElsewhereIsUsed", 0, 9, kNone, "cwd",
                                 "the font system.zfx holds no glyphs"},
                      LookupCase{"HeaderOnlyHereIsUsedButSaidToHoldNoGlyphs", 9, kFont, kFont,
                                 "cwd", "holds no glyphs"},
                      LookupCase{"EmptyBesideTheProgramWithNoneHere", kNone, 0, kFont, "prog",
                                 "holds no glyphs"},
                      LookupCase{"NoneAnywhereIsCreatedHere", kNone, kNone, kNone, "cwd", ""}));

TEST_F(LocateDataFileTest, NameWithAPathIsTakenAsItIs) {
  dir.Write("prog/system.zfx", "p");
  // The "./" is enough to turn the search off: the file beside the program exists and is still not
  // chosen.
  EXPECT_EQ(LocateDataFile("./system.zfx"), "./system.zfx");
  // Nothing exists at this path, and it comes back unchanged all the same.
  EXPECT_EQ(LocateDataFile(dir / "elsewhere/system.zfx"), dir / "elsewhere/system.zfx");
}

TEST_F(LocateDataFileTest, WhatIsNoFileHereIsPassedOverAndSaidSoWhenAFontIsFoundElsewhere) {
  BKE_SKIP_ON_WINDOWS("symbolic links need a privilege there");
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and get the
    // directory as their argument.
    void (*make)(const std::filesystem::path& here);
    const char* said;
  };
  const Case cases[] = {
      {"dangling symlink",
       [](const std::filesystem::path& here) {
         // The relative target is resolved from the link's own directory, where no nowhere.zfx is
         // made, so the link dangles.
         std::filesystem::create_symlink("nowhere.zfx", here / "system.zfx");
       },
       "system.zfx in the current directory is a dangling symbolic link; the font "},
      {"directory",
       [](const std::filesystem::path& here) {
         std::filesystem::create_directory(here / "system.zfx");
       },
       "system.zfx in the current directory is not a regular file; the font "},
      {"symlink to a directory",
       [](const std::filesystem::path& here) {
         // The link points to the directory that holds it, which exists, so this is not the
         // dangling case.
         std::filesystem::create_directory_symlink(here, here / "system.zfx");
       },
       "system.zfx in the current directory is not a regular file; the font "},
#ifndef _WIN32
      {"fifo",
       [](const std::filesystem::path& here) {
         ASSERT_EQ(::mkfifo((here / "system.zfx").c_str(), 0600), 0);
       },
       "system.zfx in the current directory is not a regular file; the font "},
#endif
  };
  for (const Case& c : cases) {
    // Clears what the previous case left. remove_all deletes a symbolic link itself and not what
    // it points to, so the link to a directory does not take the directory with it, and a missing
    // name is no error.
    std::filesystem::remove_all(dir / "cwd/system.zfx");
    std::filesystem::remove_all(dir / "data/system.zfx");
    c.make(dir / "cwd");
    // Found nowhere else: the name here, to be opened or created, which
    // fails with the error report; nothing is said before it.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LocateDataFile("system.zfx"), "system.zfx") << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
    dir.Write("data/system.zfx", std::string(kFont, 'g'));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LocateDataFile("system.zfx"), dir / "data/system.zfx") << c.name;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Compares the whole line, so the reason, the chosen path and the absence of further output
    // are checked together.
    EXPECT_EQ(said,
              "bke: " + std::string(c.said) + (dir / "data/system.zfx") + " is used instead\n")
        << c.name;
  }
}

TEST_F(LocateDataFileTest, ASymlinkToAFontHereIsTheFontHere) {
  BKE_SKIP_ON_WINDOWS("symbolic links need a privilege there");
  std::filesystem::create_directory(dir / "elsewhere");
  dir.Write("elsewhere/font.zfx", std::string(kFont, 'g'));
  std::filesystem::create_symlink(dir / "elsewhere/font.zfx", dir / "cwd/system.zfx");
  dir.Write("data/system.zfx", std::string(kFont, 'g'));
  ::testing::internal::CaptureStderr();
  // The link leads to a regular file with glyphs, so it wins over the data directory's font, and
  // nothing is said.
  EXPECT_EQ(LocateDataFile("system.zfx"), "system.zfx");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace bke
