/*
 * Checks how DesktopSettings merges a settings file, an environment lookup and a run's options,
 * and what Remember does to the running values and to the file. The fixture gives each test a
 * fresh folder, environment map and warning list, and GetEnv passes the map in as a lookup
 * function. A test that needs a file has to write it before constructing DesktopSettings, because
 * its values are expected in current() straight away. After a change, Read fetches the file's text
 * so that memory and disk can be checked separately.
 */
#include "host/desktop/desktop_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"

namespace bke {
namespace {

class DesktopSettingsTest : public ::testing::Test {
 protected:
  // A file that cannot be opened gives an empty string, so a missing file shows up as a failed
  // comparison.
  std::string Read() const {
    std::ifstream file(dir_ / "bke/settings");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Looks names up at call time, so entries a test sets beforehand are seen. The pointer returned
  // belongs to env_ and is good only while the fixture lives and that entry is unchanged; an
  // absent name gives null, as getenv does.
  std::function<const char*(const char*)> GetEnv() {
    return [this](const char* name) -> const char* {
      const auto it = env_.find(name);
      return it == env_.end() ? nullptr : it->second.c_str();
    };
  }
  // Must stay declared before env_, whose initializer calls dir_.path(): members are initialized
  // in declaration order.
  TempDir dir_;
  // The settings' folder on POSIX, and on Windows.
  std::map<std::string, std::string> env_ = {{"XDG_CONFIG_HOME", dir_.path()},
                                             {"APPDATA", dir_.path()}};
  std::vector<std::string> warnings_;
};

// Options win over the environment, which wins over the file.
TEST_F(DesktopSettingsTest, OptionsWinOverTheEnvironmentOverTheFile) {
  std::filesystem::create_directory(dir_ / "bke");
  dir_.Write("bke/settings", "scale = 2\nvolume = 40\nmute = 1\nscaling = fill\n");
  env_["BKE_SCALE"] = "3";
  env_["BKE_VOLUME"] = "50";
  SettingsLayer options;
  options.volume = 60;
  // Volume is set in all three places, 40, 50 and 60, and the option's 60 wins. Scale has no
  // option, so the environment's 3 beats the file's 2; mute and scaling come from the file alone.
  const DesktopSettings s(GetEnv(), options, warnings_);
  EXPECT_EQ(s.current().scale, 3);
  EXPECT_EQ(s.current().volume, 60);
  EXPECT_TRUE(s.current().muted);
  EXPECT_EQ(s.current().scaling, Scaling::kFill);
  EXPECT_TRUE(warnings_.empty());
}

// A toggle is written into the file, which keeps its own other values, not
// this run's options.
TEST_F(DesktopSettingsTest, AChangeIsRememberedBesideTheFilesOtherValues) {
  std::filesystem::create_directory(dir_ / "bke");
  dir_.Write("bke/settings", "scale = 2\n");
  SettingsLayer options;
  options.scale = 4;
  DesktopSettings s(GetEnv(), options, warnings_);
  SettingsLayer change;
  change.muted = true;
  EXPECT_EQ(s.Remember(change), "");
  EXPECT_TRUE(s.current().muted);
  EXPECT_EQ(s.current().scale, 4);
  // The whole text is compared: scale stays 2 although this run uses 4, and the heading line is
  // added to a file that had none.
  EXPECT_EQ(Read(),
            "# bke's settings; options and BKE_* variables win over them for a run.\n"
            "scale = 2\nmute = 1\n");
}

// Ctrl+M, then Ctrl+S in the same run: the file keeps both, and so does the
// next run.
TEST_F(DesktopSettingsTest, EveryChangeOfARunIsKept) {
  DesktopSettings s(GetEnv(), {}, warnings_);
  SettingsLayer mute;
  mute.muted = true;
  EXPECT_EQ(s.Remember(mute), "");
  SettingsLayer fill;
  fill.scaling = Scaling::kFill;
  EXPECT_EQ(s.Remember(fill), "");
  EXPECT_TRUE(s.current().muted);
  EXPECT_NE(Read().find("mute = 1\n"), std::string::npos) << Read();
  EXPECT_NE(Read().find("scaling = fill\n"), std::string::npos) << Read();
  // With no options and no BKE_ variables set, the second object can get these values only from
  // the file the first one wrote.
  const DesktopSettings next(GetEnv(), {}, warnings_);
  EXPECT_TRUE(next.current().muted);
  EXPECT_EQ(next.current().scaling, Scaling::kFill);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(DesktopSettingsTest, TheFirstChangeMakesTheFile) {
  DesktopSettings s(GetEnv(), {}, warnings_);
  SettingsLayer change;
  change.fullscreen = true;
  // The bke folder was not created here, so saving has to make the folder as well as the file.
  EXPECT_EQ(s.Remember(change), "");
  EXPECT_NE(Read().find("fullscreen = 1\n"), std::string::npos);
}

// A file this run could not understand is the player's to mend: the run
// goes on with the defaults and never writes over it.
TEST_F(DesktopSettingsTest, AMalformedFileIsNeverWrittenOver) {
  std::filesystem::create_directory(dir_ / "bke");
  dir_.Write("bke/settings", "scale = 2\nsacle = 3\n");
  DesktopSettings s(GetEnv(), {}, warnings_);
  ASSERT_EQ(warnings_.size(), 1u);
  // One misspelt name rejects the whole file: even the good line "scale = 2" is not applied, and
  // scale stays at its default 0.
  EXPECT_EQ(s.current().scale, 0);
  SettingsLayer change;
  change.muted = true;
  // An empty result means there is nothing to warn about, not that the file was written.
  EXPECT_EQ(s.Remember(change), "");
  EXPECT_TRUE(s.current().muted);
  EXPECT_EQ(Read(), "scale = 2\nsacle = 3\n");
}

TEST_F(DesktopSettingsTest, AFailedSaveIsOneWarningLine) {
  std::filesystem::create_directory(dir_ / "bke");
  // Without write permission on the folder no new file can be created in it. Root is not held back
  // by these bits, hence AsOrdinaryUser below.
  std::filesystem::permissions(dir_ / "bke", std::filesystem::perms(0555));
  std::string why;
  const std::optional<std::string> warning = AsOrdinaryUser(
      [&] {
        DesktopSettings s(GetEnv(), {}, warnings_);
        SettingsLayer change;
        change.muted = true;
        const std::string line = s.Remember(change);
        // The lambda hands back a single string, so the check that muting took effect despite the
        // failed save is folded into it.
        return s.current().muted ? line : "not muted";
      },
      why);
  ::chmod((dir_ / "bke").c_str(), 0755);
  // GTEST_SKIP returns from the test, so the folder's permissions have to be restored before this
  // line.
  if (!warning) GTEST_SKIP() << why;
  EXPECT_EQ(*warning,
            "bke: cannot save the settings in " + (dir_ / "bke/settings") + ": Permission denied");
}

}  // namespace
}  // namespace bke
