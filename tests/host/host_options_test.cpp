/*
 * Runs ParseHostOptions over tables of argument lists and checks the action, the settings layer,
 * the words left for the game and the error text. Described turns a layer into one line of text,
 * so a single comparison shows both that the expected settings are set and that no other listed
 * setting is. The tables cover accepted options, the two that end the parse early, and usage
 * errors.
 */
#include "host/desktop/host_options.h"

#include <gtest/gtest.h>

namespace bke {
namespace {

using Action = HostOptions::Action;
using Words = std::vector<std::string>;

// The settings a layer sets, as "name=value" words.
std::string Described(const SettingsLayer& s) {
  // Each piece begins with a space, and the last line cuts off the first one. The check for empty
  // text is needed because substr(1) on an empty string throws.
  std::string text;
  // Tests whether the optional holds a value before reading it, so "--window" gives "fullscreen=0"
  // while an option not given leaves no word at all.
  if (s.fullscreen) text += std::string(" fullscreen=") + (*s.fullscreen ? "1" : "0");
  if (s.scale) text += " scale=" + std::to_string(*s.scale);
  if (s.volume) text += " volume=" + std::to_string(*s.volume);
  if (s.muted) text += std::string(" mute=") + (*s.muted ? "1" : "0");
  if (s.scaling) text += std::string(" scaling=") + ScalingName(*s.scaling);
  return text.empty() ? text : text.substr(1);
}

TEST(HostOptions, EachOptionSetsItsSettingAndLeavesTheRestToTheGame) {
  struct Case {
    Words args;
    const char* expected;
    Words gameWords;
  } cases[] = {
      {{}, "", {}},
      {{"DEMO"}, "", {"DEMO"}},
      {{"--fullscreen", "DEMO"}, "fullscreen=1", {"DEMO"}},
      {{"DEMO", "--window"}, "fullscreen=0", {"DEMO"}},
      {{"--fullscreen", "--window"}, "fullscreen=0", {}},  // the last one wins
      {{"--scale", "2", "DEMO"}, "scale=2", {"DEMO"}},
      {{"--scale=32"}, "scale=32", {}},
      {{"--volume", "0"}, "volume=0", {}},
      {{"--volume=100"}, "volume=100", {}},
      {{"--mute"}, "mute=1", {}},
      {{"--fill"}, "scaling=fill", {}},
      {{"--sharp"}, "scaling=sharp", {}},
      {{"demo", "-x", "/y"}, "", {"demo", "-x", "/y"}},
      {{"--", "--mute", "DEMO"}, "", {"--mute", "DEMO"}},  // after "--", all the game's
  };
  for (const Case& c : cases) {
    const HostOptions o = ParseHostOptions(c.args);
    // The arguments joined with spaces, to name the failing case in the messages.
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(o.action, Action::kRun) << line;
    EXPECT_EQ(Described(o.settings), c.expected) << line;
    EXPECT_EQ(o.gameWords, c.gameWords) << line;
  }
}

TEST(HostOptions, HelpAndVersionStopTheParse) {
  EXPECT_EQ(ParseHostOptions({"--help"}).action, Action::kHelp);
  // A game word does not end the parse, but "--version" does: the unknown "--bogus" after it
  // raises no error. Behind "--", "--help" is only a word for the game.
  EXPECT_EQ(ParseHostOptions({"DEMO", "--version", "--bogus"}).action, Action::kVersion);
  EXPECT_EQ(ParseHostOptions({"--", "--help"}).action, Action::kRun);
  EXPECT_NE(UsageText().find("--scale N"), std::string::npos);
}

TEST(HostOptions, AnUnknownOptionOrBadValueIsAOneLineUsageError) {
  struct Case {
    Words args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--fullscreen=1"}, "unknown option --fullscreen=1"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale", "0"}, "--scale \"0\" is not a whole number from 1 to 32"},
      {{"--scale=33"}, "--scale \"33\" is not a whole number from 1 to 32"},
      {{"--scale", "2x"}, "--scale \"2x\" is not a whole number from 1 to 32"},
      {{"--volume", "-1"}, "--volume \"-1\" is not a whole number from 0 to 100"},
      {{"--volume="}, "--volume \"\" is not a whole number from 0 to 100"},
      {{"--scales=2"}, "unknown option --scales=2"},
  };
  // "-1" after "--volume" is taken as its value and fails the range check, not as an option.
  // "--volume=" has an empty value, which is a different error from "--scale" with none. A switch
  // that takes no value is unknown once "=1" is attached.
  for (const Case& c : cases) {
    const HostOptions o = ParseHostOptions(c.args);
    // Indexing args[0] needs at least one word in every case of this table.
    EXPECT_EQ(o.action, Action::kUsageError) << c.args[0];
    EXPECT_EQ(o.error, c.error);
  }
}

}  // namespace
}  // namespace bke
