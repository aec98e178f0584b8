/*
 * Checks two text helpers: CommandTail, which turns the program's arguments into one upper-case
 * string, and NumberText, which formats a long. The table cases pass an argument list to
 * SetCommandLine and read it back through CommandTail, so the two are tested as a pair. One
 * further test sets machine.commandLine directly after ResetMachine, to reach a byte that an
 * argument string cannot hold.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace bke {
namespace {

struct TailCase {
  const char* name;
  std::vector<const char*> args;  // after the program name
  std::string tail;
  friend std::ostream& operator<<(std::ostream& os, const TailCase& c) { return os << c.name; }
};

class CommandTailTest : public ScriptedMachine, public ::testing::WithParamInterface<TailCase> {};

TEST_P(CommandTailTest, PreparesTheTextAfterTheProgramName) {
  std::vector<const char*> argv = {"bke"};
  // The program name stays in front as argv[0], and the tail must leave it out: {"bke", "demo",
  // "x"} gives "DEMO X".
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  SetCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(CommandTail(), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTailTest,
    ::testing::Values(TailCase{"Nothing", {}, ""}, TailCase{"Lower", {"demo"}, "DEMO"},
                      TailCase{"Mixed", {"Demo"}, "DEMO"}, TailCase{"Upper", {"DEMO"}, "DEMO"},
                      TailCase{"BlanksInFront", {"  demo"}, "DEMO"},
                      TailCase{"OnlyBlanks", {"   "}, ""},
                      TailCase{"TwoWordsInOne", {"demo x"}, "DEMO X"},
                      TailCase{"TwoArguments", {"demo", "x"}, "DEMO X"},
                      TailCase{"TrailingBlankKept", {"demo "}, "DEMO "},
                      TailCase{"EmptyArgumentGivesABlank", {"demo", ""}, "DEMO "},
                      TailCase{"TabIsNotABlank", {"\tdemo"}, "\tDEMO"},
                      TailCase{"CarriageReturnEnds", {"de\rmo"}, "DE"},
                      TailCase{"OnlyAToZChange", {"d\xc3\xa9mo_1{z}"}, "D\xc3\xa9MO_1{Z}"}));

TEST(CommandTailRawTest, StopsAtAZeroByte) {
  ScriptedHost host;
  ResetMachine(host);
  // The length 8 counts the blank, four letters, the zero byte, a blank and the x. Without it the
  // string would be cut at the zero byte and the test would prove nothing.
  machine.commandLine = std::string(" demo\0 x", 8);
  EXPECT_EQ(CommandTail(), "DEMO");
}

struct NumberCase {
  long value;
  const char* text;
  friend std::ostream& operator<<(std::ostream& os, const NumberCase& c) { return os << c.value; }
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, IsABlankOrMinusThenTheDigits) {
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

// The first character is the sign's place, so 0 gives " 0". LONG_MIN is listed because its
// positive counterpart does not fit in a long.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    ::testing::Values(
        NumberCase{5, " 5"}, NumberCase{7, " 7"}, NumberCase{300, " 300"},
        NumberCase{1000, " 1000"}, NumberCase{0, " 0"}, NumberCase{-3, "-3"},
        NumberCase{32767, " 32767"}, NumberCase{-32768, "-32768"},
        // long has 32 bits on Windows, 64 on Linux
        NumberCase{LONG_MAX, sizeof(long) == 8 ? " 9223372036854775807" : " 2147483647"},
        NumberCase{LONG_MIN, sizeof(long) == 8 ? "-9223372036854775808" : "-2147483648"}));

}  // namespace
}  // namespace bke
