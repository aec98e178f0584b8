// The desktop's Windows twins: files in binary mode, a save that replaces
// the file there, the settings under %APPDATA%, F12's pictures never over a
// file, and the folder the pictures go to. (Windows build only.)
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "host/desktop/picture_directory.h"
#include "host/desktop/picture_file.h"
#include "host/desktop/program_place.h"
#include "host/desktop/settings_file.h"
#include "host/desktop/small_file.h"
#include "support/temp_dir.h"

namespace bke {
namespace {

// Line ends and a ^Z, which text mode would turn or stop at.
const std::string kBinary = std::string("a\nb\r\nc") + '\x1a' + "d\n";

// Opened in binary, so that "\r\n" and ^Z come back as they lie on the disk. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(WindowsSettings, LieUnderAppDataAndOnlyAnAbsoluteOne) {
  const std::map<std::string, std::string> cases = {
      {"C:\\Users\\p\\AppData\\Roaming", "C:\\Users\\p\\AppData\\Roaming\\bke\\settings"},
      {"\\\\server\\p", "\\\\server\\p\\bke\\settings"},
      {"relative", ""},
      {"", ""}};
  for (const auto& [appData, expected] : cases) {
    // Only APPDATA is answered; any other name reads as unset. The pointer goes into the map's own
    // key, which outlives the call. The empty key makes a variable that is set but empty, which is
    // not the same as a null.
    EXPECT_EQ(SettingsFilePath([&](const char* name) -> const char* {
                return std::string(name) == "APPDATA" ? appData.c_str() : nullptr;
              }),
              expected)
        << appData;
  }
}

TEST(WindowsSettings, ASaveReplacesTheFileThereAndLeavesNoTemporary) {
  TempDir dir;
  // Nothing here makes the bke folder, so the first save has to create it along with the file.
  const std::string path = dir / "bke\\settings";
  SettingsLayer layer;
  layer.scale = 2;
  std::string error;
  ASSERT_TRUE(WriteSettingsFile(path, layer, error)) << error;
  layer.scale = 3;
  layer.muted = true;
  // rename() would refuse here: the file is there.
  ASSERT_TRUE(WriteSettingsFile(path, layer, error)) << error;
  // Compared byte for byte with the second layer's text: a rest of the first save, or a line end
  // turned to "\r\n" on the way out, would show.
  EXPECT_EQ(Contents(path), SettingsText(layer));
  std::vector<std::string> warnings;
  const SettingsFile read = ReadSettingsFile(path, warnings);
  EXPECT_EQ(read.settings.scale, 3);
  EXPECT_EQ(read.settings.muted, true);
  EXPECT_TRUE(warnings.empty());
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "bke"))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST(WindowsSmallFile, IsReadInBinaryMode) {
  TempDir dir;
  // All nine bytes must come back. Text mode would give five, "a\nb\nc": the "\r" dropped and the
  // rest cut off at the ^Z.
  const SmallFile file = ReadSmallFile(dir.Write("bytes", kBinary));
  EXPECT_EQ(file.status, SmallFile::Status::kRead);
  EXPECT_EQ(file.text, kBinary);
  EXPECT_EQ(ReadSmallFile(dir / "missing").status, SmallFile::Status::kMissing);
  std::filesystem::create_directory(dir / "folder");
  // A folder is there but cannot be read as a file, so it must not pass for a missing one.
  EXPECT_EQ(ReadSmallFile(dir / "folder").status, SmallFile::Status::kUnreadable);
}

TEST(WindowsPictureFile, IsWrittenInBinaryModeAndNeverOverAFile) {
  TempDir dir;
  dir.Write("bke-0001.png", "taken");
  PictureFile file = ClaimPictureFile(dir.path());
  ASSERT_GE(file.fd, 0) << file.error;
  EXPECT_EQ(std::filesystem::path(file.path).filename(), "bke-0002.png");
  // The file is read back by its path right after, so the bytes must have left any buffer by the
  // time this returns.
  ASSERT_TRUE(WritePictureFile(file, std::vector<uint8_t>(kBinary.begin(), kBinary.end())));
  EXPECT_EQ(Contents(dir / "bke-0002.png"), kBinary);
  EXPECT_EQ(Contents(dir / "bke-0001.png"), "taken");
}

// The current folder belongs to the whole process, so each test puts it back for those that
// follow. TearDown runs before dir_ is destroyed, and that order matters: Windows does not remove
// a folder that is a process's current one.
class WindowsPictureDirectory : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(saved_); }
  std::filesystem::path saved_;
  TempDir dir_;
};

TEST_F(WindowsPictureDirectory, IsTheCurrentFolderUnlessItIsTheProfileFolder) {
  std::filesystem::create_directory(dir_ / "profile");
  std::filesystem::create_directory(dir_ / "elsewhere");
  const std::string profile = dir_ / "profile";
  auto getEnv = [&](const char* name) -> const char* {
    return std::string(name) == "USERPROFILE" ? profile.c_str() : nullptr;
  };
  std::vector<std::string> warnings;
  std::filesystem::current_path(dir_ / "elsewhere");
  EXPECT_EQ(ChoosePictureDirectory(getEnv, warnings).path, ".");
  // The same folder by another spelling is still the profile folder (no
  // inode numbers on Windows to tell it by).
  std::filesystem::current_path(dir_ / "profile");
  const PictureDirectory chosen = ChoosePictureDirectory(getEnv, warnings);
  EXPECT_TRUE(chosen.fallback);
  EXPECT_NE(chosen.path, ".");
  EXPECT_TRUE(std::filesystem::is_directory(chosen.path)) << chosen.path;
  EXPECT_TRUE(warnings.empty());
}

TEST(WindowsProgramPlace, IsTheFolderOfTheRunningProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The running program is this test itself, so its own file must lie in the folder; renaming the
  // test program means changing the name here.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "host_room_tests.exe"))
      << folder;
  // The ".." is folded away and the slashes turned: C:\bke\games goes up to C:\bke, then down to
  // share\bke.
  EXPECT_EQ(InstalledDataFolder("C:\\bke\\games", "../share/bke"), "C:\\bke\\share\\bke");
}

}  // namespace
}  // namespace bke
