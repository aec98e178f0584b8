/*
 * Checks how environment variables become a SettingsLayer and how layers are laid over
 * HostSettings. The local Read runs the full path: defaults first, then the layer beneath, then
 * whatever ReadEnvironment accepts from a map. Since a rejected variable leaves its field unset,
 * the value below survives, and a warning is added to the caller's list. The defaults relied on
 * here are scale 0, a window and volume 25.
 */
#include "host/desktop/host_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace bke {
namespace {

// The settings from `env` laid over the defaults and `beneath`.
HostSettings Read(const std::map<std::string, std::string>& env, std::vector<std::string>& warnings,
                  const SettingsLayer& beneath = {}) {
  // The order matters: Apply overwrites the fields its layer sets, so the environment has to come
  // after `beneath` to win over it.
  HostSettings s;
  Apply(beneath, s);
  Apply(ReadEnvironment(
            [&](const char* name) -> const char* {
              // A lookup into the map alone, so BKE_ variables of the real process cannot disturb
              // a test. An absent name gives null.
              const auto it = env.find(name);
              return it == env.end() ? nullptr : it->second.c_str();
            },
            warnings),
        s);
  return s;
}

// A variable that is unset, empty or unreadable leaves the value beneath it
// (the settings file's) as it was.
TEST(HostSettings, WhatTheEnvironmentDoesNotSayShowsThrough) {
  const std::map<std::string, std::string> envs[] = {
      {},
      {{"BKE_SCALE", ""}, {"BKE_FULLSCREEN", ""}, {"BKE_VOLUME", ""}},
      {{"BKE_SCALE", "2x"}, {"BKE_FULLSCREEN", "yes"}, {"BKE_VOLUME", "101"}},
  };
  // All three values differ from the defaults 0, false and 25, so falling back to a default
  // instead of the file's value would fail.
  SettingsLayer file;
  file.scale = 3;
  file.fullscreen = true;
  file.volume = 40;
  for (const auto& env : envs) {
    // `env` is a reference into the array, so subtracting the array's start gives the case's
    // index.
    SCOPED_TRACE(::testing::Message() << "case " << &env - envs);
    std::vector<std::string> warnings;
    const HostSettings s = Read(env, warnings, file);
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.volume, 40);
  }
}

TEST(HostSettings, ReadsGoodValues) {
  std::vector<std::string> warnings;
  const HostSettings s =
      Read({{"BKE_SCALE", "3"}, {"BKE_FULLSCREEN", "1"}, {"BKE_VOLUME", "0"}}, warnings);
  EXPECT_EQ(s.scale, 3);
  EXPECT_TRUE(s.fullscreen);
  // Volume 0 is a real value, lowest in its range; treated as unset it would come out as 25.
  EXPECT_EQ(s.volume, 0);
  EXPECT_TRUE(warnings.empty());
}

TEST(HostSettings, ABadValueWarnsOnceAndKeepsTheDefault) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"BKE_SCALE", "0"},      {"BKE_SCALE", "-2"},       {"BKE_SCALE", "2x"},
      {"BKE_SCALE", "33"},     {"BKE_SCALE", " 2"},       {"BKE_SCALE", "99999999999"},
      {"BKE_FULLSCREEN", "2"}, {"BKE_FULLSCREEN", "yes"}, {"BKE_VOLUME", "101"},
      {"BKE_VOLUME", "12.5"},  {"BKE_VOLUME", "-1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    // The cases cover both ends of the range as well as form: 0 and 33 lie just outside scale's 1
    // to 32, " 2" has a leading blank, "2x" trailing text, and 99999999999 does not fit a 32-bit
    // int and must not wrap into range.
    const HostSettings s = Read({{c.name, c.value}}, warnings);
    EXPECT_EQ(s.scale, 0) << c.name << "=" << c.value;
    EXPECT_FALSE(s.fullscreen) << c.name << "=" << c.value;
    EXPECT_EQ(s.volume, 25) << c.name << "=" << c.value;
    // Has to be an ASSERT, because the next checks index warnings[0].
    ASSERT_EQ(warnings.size(), 1u) << c.name << "=" << c.value;
    EXPECT_NE(warnings[0].find(c.name), std::string::npos);
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
  }
}

// An on/off setting says so, instead of asking for "a whole number from 0 to 1".
TEST(HostSettings, FullscreenTakesZeroOrOneAndSaysSo) {
  std::vector<std::string> warnings;
  Read({{"BKE_FULLSCREEN", "yes"}}, warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "bke: BKE_FULLSCREEN=\"yes\" is neither 0 (a window) nor 1 (full screen); using the "
            "default");
  EXPECT_FALSE(Read({{"BKE_FULLSCREEN", "0"}}, warnings).fullscreen);
}

TEST(HostSettings, AnEmptyValueCountsAsUnset) {
  std::vector<std::string> warnings;
  const HostSettings s = Read({{"BKE_SCALE", ""}, {"BKE_VOLUME", ""}}, warnings);
  EXPECT_EQ(s.scale, 0);
  EXPECT_EQ(s.volume, 25);
  // Unlike an unreadable value, an empty one is passed over silently.
  EXPECT_TRUE(warnings.empty());
}

// The later source wins field by field; what it leaves unset shows through.
TEST(HostSettings, LayersWinFieldByField) {
  HostSettings s;
  SettingsLayer file;
  file.scale = 2;
  file.muted = true;
  file.scaling = Scaling::kFill;
  SettingsLayer options;
  options.scale = 3;
  options.scaling = Scaling::kSharp;
  // Scale goes from 0 to 2 to 3. Mute is set only by the file and outlives the second Apply;
  // volume is set by neither and stays 25.
  Apply(file, s);
  Apply(options, s);
  EXPECT_EQ(s.scale, 3);
  EXPECT_TRUE(s.muted);
  EXPECT_EQ(s.scaling, Scaling::kSharp);
  EXPECT_EQ(s.volume, 25);
}

}  // namespace
}  // namespace bke
