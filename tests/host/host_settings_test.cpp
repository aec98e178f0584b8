#include "host/common/host_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace bke {
namespace {

HostSettings Read(const std::map<std::string, std::string>& env,
                  std::vector<std::string>& warnings) {
  return ReadHostSettings(
      [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      warnings);
}

TEST(HostSettings, DefaultsWhenNothingIsSet) {
  std::vector<std::string> warnings;
  const HostSettings s = Read({}, warnings);
  EXPECT_EQ(s.scale, 0);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.volume, 25);
  EXPECT_TRUE(warnings.empty());
}

TEST(HostSettings, ReadsGoodValues) {
  std::vector<std::string> warnings;
  const HostSettings s =
      Read({{"BKE_SCALE", "3"}, {"BKE_FULLSCREEN", "1"}, {"BKE_VOLUME", "0"}}, warnings);
  EXPECT_EQ(s.scale, 3);
  EXPECT_TRUE(s.fullscreen);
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
    const HostSettings s = Read({{c.name, c.value}}, warnings);
    EXPECT_EQ(s.scale, 0) << c.name << "=" << c.value;
    EXPECT_FALSE(s.fullscreen) << c.name << "=" << c.value;
    EXPECT_EQ(s.volume, 25) << c.name << "=" << c.value;
    ASSERT_EQ(warnings.size(), 1u) << c.name << "=" << c.value;
    EXPECT_NE(warnings[0].find(c.name), std::string::npos);
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
  }
}

TEST(HostSettings, AnEmptyValueCountsAsUnset) {
  std::vector<std::string> warnings;
  const HostSettings s = Read({{"BKE_SCALE", ""}, {"BKE_VOLUME", ""}}, warnings);
  EXPECT_EQ(s.scale, 0);
  EXPECT_EQ(s.volume, 25);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace bke
