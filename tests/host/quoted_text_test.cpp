#include "host/desktop/quoted_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/desktop/host_options.h"
#include "host/desktop/host_settings.h"
#include "host/desktop/settings_file.h"
#include "support/temp_dir.h"

namespace bke {
namespace {

TEST(QuotedText, ShowsOutsideBytesSafely) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"scale = 2", "scale = 2"},
      {"", ""},
      {"Bilder é ß", "Bilder é ß"},                               // printable UTF-8 as it is
      {"\x1b]0;owned\x07\x1b[2J", "\\x1B]0;owned\\x07\\x1B[2J"},  // title and clear screen
      {"a\0b"s, "a\\0b"},                                         // a NUL does not end it
      {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
      {"back\\slash", "back\\\\slash"},  // so that an escape is never ambiguous
      {"del\x7f", "del\\x7F"},
      {"c1 \xc2\x9b"
       "2J",
       "c1 \\xC2\\x9B2J"},  // CSI as a UTF-8 character
      {"raw \x9b"
       "2J",
       "raw \\x9B2J"},  // CSI as a lone byte
      {"bad \xff\xfe", "bad \\xFF\\xFE"},
      {"cut \xe2\x82", "cut \\xE2\\x82"},  // a character cut short
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedText(c.bytes), c.shown) << c.shown;
}

TEST(QuotedText, CutsALongValueWithAnEllipsis) {
  EXPECT_EQ(QuotedText(std::string(kQuotedLength, 'x')), std::string(kQuotedLength, 'x'));
  EXPECT_EQ(QuotedText(std::string(131072, 'x')), std::string(kQuotedLength, 'x') + "\u2026");
  EXPECT_EQ(QuotedText("abcdef", 3), "abc\u2026");
  EXPECT_EQ(QuotedText("\x01\x02\x03", 8), "\\x01\\x02\u2026");  // escapes count as they show
  EXPECT_EQ(QuotedText("ééééé", 2), "éé\u2026");                 // whole characters
}

TEST(QuotedText, APathKeepsTheSystemsSeparatorsAndIsStillMadeSafe) {
#ifdef _WIN32
  EXPECT_EQ(QuotedPath("C:\\users\\ana\\Pictures"), "C:\\users\\ana\\Pictures");
#else
  EXPECT_EQ(QuotedPath("/home/ana/a\\b"), "/home/ana/a\\\\b");  // a backslash is a name's own
#endif
  EXPECT_EQ(QuotedPath("/home/\x1b]0;x\x07"), "/home/\\x1B]0;x\\x07");
  EXPECT_EQ(QuotedPath(std::string(300, 'p')), std::string(kQuotedPathLength, 'p') + "\u2026");
}

// What an escape sequence, a NUL and a huge value from outside become in
// every message that quotes them: one line of safe, short text.
TEST(QuotedText, EveryMessageThatQuotesOutsideBytesIsSafe) {
  using namespace std::string_literals;
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\0tail"s + std::string(131072, 'x');
  TempDir dir;
  // A line of 60 KB: a file short enough to be read.
  const std::string settings = dir.Write("settings", "scale = " + hostile.substr(0, 60000) + "\n");
  const std::string badPath = dir / ("\x1b[2J" + std::string(5000, 'p'));
  // An environment variable holds no NUL.
  const std::string hostileEnv = "\x1b]0;owned\x07\x1b[2J" + std::string(131072, 'x');
  auto fromEnv = [&](const char* name) {
    std::vector<std::string> warnings;
    ReadEnvironment(
        [&](const char* asked) -> const char* {
          return std::string(asked) == name ? hostileEnv.c_str() : nullptr;
        },
        warnings);
    return warnings.empty() ? "" : warnings[0];
  };
  auto fromFile = [&](const std::string& path) {
    std::vector<std::string> warnings;
    ReadSettingsFile(path, warnings);
    return warnings.empty() ? "" : warnings[0];
  };
  const std::string shown = "\\x1B]0;owned\\x07\\x1B[2J\\0tail";
  const struct {
    const char* where;
    std::string message;
    std::string quoted;
  } messages[] = {
      {"--scale VALUE", ParseHostOptions({"--scale", hostile}).error, shown},
      {"--volume=VALUE", ParseHostOptions({"--volume=" + hostile}).error, shown},
      {"an unknown option", ParseHostOptions({"--" + hostile}).error, shown},
      {"BKE_SCALE", fromEnv("BKE_SCALE"), "\\x1B]0;owned\\x07\\x1B[2Jxxx"},
      {"BKE_VOLUME", fromEnv("BKE_VOLUME"), "\\x1B]0;owned\\x07\\x1B[2Jxxx"},
      {"BKE_FULLSCREEN", fromEnv("BKE_FULLSCREEN"), "\\x1B]0;owned\\x07\\x1B[2Jxxx"},
      {"a settings line", fromFile(settings), shown},
      {"a settings path", fromFile(badPath), "/\\x1B[2Jppp"},
  };
  for (const auto& [where, message, quoted] : messages) {
    ASSERT_FALSE(message.empty()) << where;
    EXPECT_LT(message.size(), 400u) << where;
    for (const unsigned char c : message) {
      EXPECT_TRUE(c >= 0x20 && c != 0x7f) << where << ": byte " << int(c) << " in " << message;
    }
    EXPECT_NE(message.find(quoted), std::string::npos) << where << ": " << message;
  }
}

}  // namespace
}  // namespace bke
