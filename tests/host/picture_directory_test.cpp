/*
 * Checks where saved pictures go: PicturesDirFromUserDirs reads the pictures folder out of the
 * text of a user-dirs.dirs file, and ChoosePictureDirectory decides between the current directory
 * and that folder. The second depends on the process's working directory, so its tests change it,
 * call the function and change back. HOME comes from a map instead of the real environment.
 */
#include "host/desktop/picture_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"

namespace bke {
namespace {

TEST(PicturesDirFromUserDirs, ReadsTheLineAsXdgUserDirDoes) {
  // "/h" is the home directory, which replaces $HOME and is also the answer when no usable line is
  // found. A value counts only if quoted and starting with $HOME or a slash; a trailing slash is
  // dropped, so "/srv/pics/" gives "/srv/pics".
  struct Case {
    const char* text;
    const char* dir;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/h/Pictures"},
      {"# c\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics/\"\n", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/h/B"},  // the last
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/h"},
      {"XDG_PICTURES_DIR=\"relative\"\n", "/h"},  // not one of the two forms
      {"XDG_PICTURES_DIR=$HOME/Unquoted\n", "/h"},
      {"#XDG_PICTURES_DIR=\"$HOME/Off\"\n", "/h"},
      {"", "/h"},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesDirFromUserDirs(c.text, "/h"), c.dir) << c.text;
}

// In the home directory the pictures go to the pictures directory, made
// when missing; elsewhere into the current directory.
TEST(ChoosePictureDirectory, LeavesTheHomeDirectoryClean) {
  TempDir dir;
  ::mkdir((dir / "home").c_str(), 0755);
  ::mkdir((dir / "home/.config").c_str(), 0755);
  // The map holds only HOME, so the file is placed in .config below it, where it is looked for
  // when XDG_CONFIG_HOME is unset.
  dir.Write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  const std::map<std::string, std::string> env = {{"HOME", dir / "home"}};
  auto getEnv = [&](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  // The working directory belongs to the whole process; it is saved here so that later tests do
  // not start in a temporary folder.
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  std::vector<std::string> warnings;

  ASSERT_EQ(::chdir((dir / "home").c_str()), 0);
  const PictureDirectory inHome = ChoosePictureDirectory(getEnv, warnings);
  EXPECT_TRUE(inHome.fallback);
  EXPECT_EQ(inHome.path, dir / "home/Bilder");
  struct stat st;
  // Only home and home/.config were created above, so a successful stat shows that the call itself
  // made Bilder.
  EXPECT_EQ(::stat(inHome.path.c_str(), &st), 0);

  // The parent of the home directory is not the home directory, so the same environment now gives
  // "." and no fallback.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const PictureDirectory elsewhere = ChoosePictureDirectory(getEnv, warnings);
  EXPECT_FALSE(elsewhere.fallback);
  EXPECT_EQ(elsewhere.path, ".");
  ASSERT_EQ(::chdir(saved), 0);
}

// A current directory that cannot be written sends them there too.
TEST(ChoosePictureDirectory, PassesOverACurrentDirectoryThatCannotBeWritten) {
  TempDir dir;
  ::mkdir((dir / "home").c_str(), 0777);
  ::mkdir((dir / "locked").c_str(), 0555);
  const std::map<std::string, std::string> env = {{"HOME", dir / "home"}};
  std::string why;
  const std::optional<std::string> chosen = AsOrdinaryUser(
      [&]() -> std::string {
        char saved[4096];
        // An empty string marks a failed setup. It differs from the expected text, so the test
        // fails instead of being skipped.
        if (!::getcwd(saved, sizeof saved) || ::chdir((dir / "locked").c_str()) != 0) return "";
        std::vector<std::string> warnings;
        const PictureDirectory d = ChoosePictureDirectory(
            [&](const char* name) -> const char* {
              const auto it = env.find(name);
              return it == env.end() ? nullptr : it->second.c_str();
            },
            warnings);
        // Go back before returning, whatever was chosen. The result is stored only to keep the
        // compiler quiet about an ignored return value.
        [[maybe_unused]] const int back = ::chdir(saved);
        // Both fields travel in one string, the word telling whether the fallback was taken.
        return (d.fallback ? "pictures " : "current ") + d.path;
      },
      why);
  // No value means the lambda could not be run as an ordinary user; as root the locked folder
  // would still be writable and the test would prove nothing.
  if (!chosen) GTEST_SKIP() << why;
  // Without a user-dirs.dirs the pictures directory is the home directory.
  EXPECT_EQ(*chosen, "pictures " + (dir / "home"));
}

}  // namespace
}  // namespace bke
