/*
 * Follows the settings file through its life: finding its path from the environment, parsing its
 * text, and reading and writing it in a temporary directory. Reading yields the settings together
 * with mayWrite, which says whether a later save may replace the file. The writing tests look at
 * the directory afterwards as well as at the text, because a save goes through a temporary file
 * that is renamed into place.
 */
#include "host/desktop/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"

namespace bke {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// An XDG_CONFIG_HOME that is empty or not absolute counts as unset and HOME takes over. With
// neither there is no path, shown by an empty string.
TEST(SettingsFilePath, FollowsTheXdgRule) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* path;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, "/c/bke/settings"},
      {{{"HOME", "/h"}}, "/h/.config/bke/settings"},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/h"}}, "/h/.config/bke/settings"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}}, "/h/.config/bke/settings"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFilePath([&](const char* name) -> const char* {
                const auto it = c.env.find(name);
                return it == c.env.end() ? nullptr : it->second.c_str();
              }),
              c.path);
  }
}

TEST(ParseSettings, ReadsEveryNameAndPassesOverCommentsAndBlanks) {
  std::vector<std::string> warnings;
  bool ok = false;
  // The text mixes what a hand edited file may hold: a space before a name, no spaces round the
  // equals sign, a carriage return at a line's end and a last line with no newline.
  const SettingsLayer s =
      ParseSettings("# mine\n\n fullscreen = 1\nscale=3\r\nscaling = fill\nvolume = 40\nmute = 1",
                    "f", ok, warnings);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(s.fullscreen, true);
  EXPECT_EQ(s.scale, 3);
  EXPECT_EQ(s.scaling, Scaling::kFill);
  EXPECT_EQ(s.volume, 40);
  EXPECT_EQ(s.muted, true);
}

TEST(ParseSettings, AMalformedLineWarnsOnceAndUsesNothingOfTheFile) {
  for (const char* text : {"scale = 2\nscale = big\nmute = 1\n", "volume = 101\n", "mute = yes\n",
                           "scaling = blurry\n", "colour = 1\n", "just words\n", "\x7f\x45LF"}) {
    std::vector<std::string> warnings;
    // Starts as true, so the parser has to clear it itself.
    bool ok = true;
    const SettingsLayer s = ParseSettings(text, "/c/bke/settings", ok, warnings);
    EXPECT_FALSE(ok) << text;
    // In the first text the good lines before and after the bad one are dropped too: neither scale
    // = 2 nor mute = 1 comes through.
    EXPECT_FALSE(s.scale || s.muted || s.volume || s.scaling || s.fullscreen) << text;
    ASSERT_EQ(warnings.size(), 1u) << text;
    // Searching backwards from position 0 can match only at the start, so this checks the
    // warning's prefix.
    EXPECT_EQ(warnings[0].rfind("bke: /c/bke/settings line ", 0), 0u) << warnings[0];
  }
}

TEST(SettingsFile, WritesWhatItReadsBack) {
  TempDir dir;
  const std::string path = dir / "config/bke/settings";  // the directories made too
  SettingsLayer layer;
  layer.fullscreen = true;
  // A setting turned off on purpose must be written and read back as false, unlike scale and
  // volume, which were never set and must come back unset.
  layer.muted = false;
  layer.scaling = Scaling::kFill;
  std::string error;
  ASSERT_TRUE(WriteSettingsFile(path, layer, error)) << error;
  std::vector<std::string> warnings;
  const SettingsFile read = ReadSettingsFile(path, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(read.mayWrite);
  EXPECT_EQ(read.settings.fullscreen, true);
  EXPECT_EQ(read.settings.muted, false);
  EXPECT_EQ(read.settings.scaling, Scaling::kFill);
  EXPECT_FALSE(read.settings.scale || read.settings.volume);
  // Nothing is left beside it: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config/bke"), {}), 1);
}

TEST(SettingsFile, AMissingFileIsTheFirstRunSilently) {
  TempDir dir;
  std::vector<std::string> warnings;
  const SettingsFile read = ReadSettingsFile(dir / "none/settings", warnings);
  EXPECT_TRUE(warnings.empty());
  // With no file there is nothing to lose, so the first save may create it.
  EXPECT_TRUE(read.mayWrite);
}

TEST(SettingsFile, AnUnreadableOrMalformedFileIsKeptAsItIs) {
  TempDir dir;
  std::vector<std::string> warnings;
  ::mkdir((dir / "adirectory").c_str(), 0755);
  // A refusal to write protects what the user has there: a later save would otherwise replace a
  // file whose contents were not understood. The warnings add up over the whole test, one for each
  // refused file.
  EXPECT_FALSE(ReadSettingsFile(dir / "adirectory", warnings).mayWrite);
  const std::string bad = dir.Write("bad", "scale = huge\n");
  EXPECT_FALSE(ReadSettingsFile(bad, warnings).mayWrite);
  EXPECT_EQ(warnings.size(), 2u);
  // As text this is one long valid comment, so its size alone makes it unreadable.
  const std::string huge = dir.Write("huge", std::string(100000, '#'));
  EXPECT_FALSE(ReadSettingsFile(huge, warnings).mayWrite);
  ::mkfifo((dir / "fifo").c_str(), 0644);  // must not wait for a writer
  EXPECT_FALSE(ReadSettingsFile(dir / "fifo", warnings).mayWrite);
  EXPECT_EQ(warnings.size(), 4u);
}

// A settings file kept as a symlink (as dotfile managers keep them) stays
// one: the text goes to its target, through a temporary file beside the
// target, and nothing is left beside either.
TEST(SettingsFile, WritesThroughASymlinkToItsTarget) {
  TempDir dir;
  ::mkdir((dir / "dotfiles").c_str(), 0755);
  ::mkdir((dir / "config").c_str(), 0755);
  const std::string target = dir.Write("dotfiles/bke-settings", "volume = 40\n");
  struct Case {
    const char* link;
    // Stored in the link as it stands. A relative target is resolved from the link's own
    // directory, so "absolute" means config/absolute, which the first case must have made already.
    std::string to;
  } cases[] = {
      {"config/absolute", target},
      {"config/relative", "../dotfiles/bke-settings"},
      {"config/twice", "absolute"},  // a link to a link
  };
  for (const Case& c : cases) {
    ::symlink(c.to.c_str(), (dir / c.link).c_str());
    SettingsLayer layer;
    layer.muted = true;
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(dir / c.link, layer, error)) << c.link << ": " << error;
    // Renaming the temporary file over the link itself would turn it into a plain file and cut it
    // off from its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / c.link)) << c.link;
    EXPECT_EQ(Contents(target), SettingsText(layer)) << c.link;
  }
  // One target and three links: any further entry would be a temporary file left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "dotfiles"), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config"), {}), 3);
  // A link to a file not made yet makes it there.
  ::symlink("../dotfiles/new", (dir / "config/dangling").c_str());
  std::string error;
  ASSERT_TRUE(WriteSettingsFile(dir / "config/dangling", SettingsLayer{}, error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "config/dangling"));
  EXPECT_EQ(Contents(dir / "dotfiles/new"), SettingsText(SettingsLayer{}));
}

// A run killed while it saved left its temporary file: the next write
// removes it, and only such files: none of another name, none that is
// fresh (a game saving at this moment), none that is not a plain file.
TEST(SettingsFile, RemovesTheTemporaryFilesOfAKilledRun) {
  TempDir dir;
  const std::string path = dir.Write("settings", "mute = 1\n");
  // Writing a file stamps it with the present time, so its age is set afterwards by moving both
  // times back.
  auto aged = [&](const std::string& name, int seconds) {
    const std::string file = dir.Write(name, "half");
    const timespec times[2] = {{std::time(nullptr) - seconds, 0},
                               {std::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
  };
  // The first two must go: six letters or digits after the dot, and old enough at 120 seconds.
  // Each of the others breaks one condition: too fresh, eight characters, punctuation among the
  // six, another file's name, or three characters. The directory has a fitting name but is not a
  // plain file.
  aged("settings.a1B2c3", 3600);
  aged("settings.Zz9900", 120);
  aged("settings.fresh1", 0);
  aged("settings.toolong7", 3600);
  aged("settings.a-b_c3", 3600);
  aged("other.a1B2c3", 3600);
  aged("settings.txt", 3600);
  ::mkdir((dir / "settings.dir123").c_str(), 0755);
  std::string error;
  ASSERT_TRUE(WriteSettingsFile(path, SettingsLayer{}, error)) << error;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    left.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other.a1B2c3", "settings", "settings.a-b_c3",
                                            "settings.dir123", "settings.fresh1",
                                            "settings.toolong7", "settings.txt"}));
}

// A failed write leaves the old file whole and says why.
TEST(SettingsFile, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.Write("settings", "mute = 1\n");
  ::chmod(dir.path().c_str(), 0555);
  std::string why;
  // Permission bits do not stop root, so the write runs as an ordinary user. The directory is read
  // only, which blocks making the temporary file and so fails the save before the old file is
  // touched.
  const std::optional<std::string> seen = AsOrdinaryUser(
      [&] {
        std::string error;
        SettingsLayer layer;
        layer.muted = false;
        return WriteSettingsFile(path, layer, error) ? std::string("written") : error;
      },
      why);
  ::chmod(dir.path().c_str(), 0777);
  // No value means the write could not be run that way. The skip comes after the directory is made
  // writable again, so the temporary directory can still be cleared.
  if (!seen) GTEST_SKIP() << why;
  EXPECT_EQ(*seen, "Permission denied");
  EXPECT_EQ(Contents(path), "mute = 1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace bke
