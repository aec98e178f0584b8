#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/screen.h"
#include "support/fixtures.h"

namespace bke {
namespace {

class TextScreenTest : public ScriptedMachine {
 protected:
  void SetUp() override {
    ScriptedMachine::SetUp();
    SetGraphicsScreen();
    SetTextScreen();
    ClearScreen();
  }
  static const TextScreen::Cell& Cell(int row, int column) {
    return machine.text.cells[(row - 1) * TextScreen::kColumns + (column - 1)];
  }
  static std::string RowText(int row) {
    std::string s;
    for (int c = 1; c <= TextScreen::kColumns; ++c) s += static_cast<char>(Cell(row, c).ch);
    return s;
  }
};

TEST_F(TextScreenTest, SetTextScreenStartsBlankWithTheCursorHome) {
  PrintText("junk");
  SetTextScreen();
  EXPECT_TRUE(machine.textMode);
  for (int r = 1; r <= TextScreen::kRows; ++r) EXPECT_EQ(RowText(r), std::string(80, ' '));
  EXPECT_EQ(machine.text.row, 1);
  EXPECT_EQ(machine.text.column, 1);
  EXPECT_EQ(TextScreenDump(false), "");
}

TEST_F(TextScreenTest, PrintTextWritesAtTheCursorInTheDrawingColourThenGoesToTheNextRow) {
  LocateText(3, 10);
  SetDrawColor(14);
  PrintText("Hallo");
  EXPECT_EQ(RowText(3).substr(9, 5), "Hallo");
  EXPECT_EQ(Cell(3, 9).ch, ' ');
  EXPECT_EQ(Cell(3, 10).colour, 14);
  EXPECT_EQ(Cell(3, 14).colour, 14);
  EXPECT_EQ(machine.text.row, 4);
  EXPECT_EQ(machine.text.column, 1);
  SetDrawColor(4);
  PrintText("x");
  EXPECT_EQ(Cell(4, 1).ch, 'x');
  EXPECT_EQ(Cell(4, 1).colour, 4);
}

TEST_F(TextScreenTest, EmptyTextOnlyMovesTheCursorDown) {
  LocateText(2, 7);
  PrintText("");
  EXPECT_EQ(machine.text.row, 3);
  EXPECT_EQ(machine.text.column, 1);
  EXPECT_EQ(RowText(2), std::string(80, ' '));
}

TEST_F(TextScreenTest, TextLongerThanARowContinuesOnTheNext) {
  LocateText(1, 78);
  PrintText("abcde");
  EXPECT_EQ(RowText(1).substr(77), "abc");
  EXPECT_EQ(RowText(2).substr(0, 3), "de ");
  EXPECT_EQ(machine.text.row, 3);
}

TEST_F(TextScreenTest, ClearScreenBlanksTheCellsAndSendsTheCursorHome) {
  LocateText(5, 5);
  PrintText("abc");
  ClearScreen();
  EXPECT_EQ(RowText(5), std::string(80, ' '));
  EXPECT_EQ(machine.text.row, 1);
  EXPECT_EQ(machine.text.column, 1);
  EXPECT_EQ(TextScreenDump(false), "");
}

TEST_F(TextScreenTest, DumpKeepsLeadingBlanksAndEmptyRowsAndDropsTrailingBlanks) {
  LocateText(1, 5);
  PrintText("abc   ");
  LocateText(3, 1);
  PrintText("x y");
  EXPECT_EQ(TextScreenDump(false), "    abc\n\nx y\n");
}

TEST_F(TextScreenTest, DumpShowsBlockCharactersAsUtf8) {
  PrintText("\xDB\xDC\xDF A");
  EXPECT_EQ(TextScreenDump(false), "\u2588\u2584\u2580 A\n");
}

TEST_F(TextScreenTest, DumpForATerminalIsABlackBlockInTheTextScreensColours) {
  SetDrawColor(12);
  PrintText("Rood");
  SetDrawColor(15);
  PrintText("  Wit");
  SetDrawColor(1);
  PrintText("    ");  // blanks carry no colour of their own
  SetDrawColor(15);
  PrintText("ook");
  // Black behind every row, as wide as the widest, reset before each line
  // feed: a light terminal shows the bright white as on the text screen.
  EXPECT_EQ(TextScreenDump(true),
            "\x1b[40m\x1b[91mRood \x1b[0m\n"
            "\x1b[40m  \x1b[97mWit\x1b[0m\n"
            "\x1b[40m     \x1b[0m\n"
            "\x1b[40m\x1b[97mook  \x1b[0m\n");
  EXPECT_EQ(TextScreenDump(false), "Rood\n  Wit\n\nook\n");
}

// On a terminal narrower than the widest row the black block is only as
// wide as the terminal: blanks past its edge would wrap into a line of
// their own, and every row would take two.
TEST_F(TextScreenTest, DumpForATerminalPadsNoWiderThanTheTerminal) {
  SetDrawColor(15);
  PrintText(std::string(62, '#'));
  PrintText("");
  PrintText("kort");
  EXPECT_EQ(TextScreenDump(true, machine.text, 50),
            "\x1b[40m\x1b[97m" + std::string(62, '#') + "\x1b[0m\n" +  // wider: as it is
                "\x1b[40m" + std::string(50, ' ') + "\x1b[0m\n" + "\x1b[40m\x1b[97mkort" +
                std::string(46, ' ') + "\x1b[0m\n");
  EXPECT_EQ(TextScreenDump(true, machine.text, 80), TextScreenDump(true));
}

TEST_F(TextScreenTest, AnsiColoursFollowThePcOrder) {
  const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  for (int colour = 0; colour < 16; ++colour) {
    SetTextScreen();
    SetDrawColor(colour);
    PrintText("#");
    EXPECT_EQ(TextScreenDump(true),
              "\x1b[40m\x1b[" + std::to_string(expected[colour]) + "m#\x1b[0m\n")
        << "colour " << colour;
  }
}

struct Cp437Case {
  unsigned char code;
  const char* utf8;
  friend std::ostream& operator<<(std::ostream& os, const Cp437Case& c) {
    return os << static_cast<int>(c.code);
  }
};

class Cp437Test : public ::testing::TestWithParam<Cp437Case> {};

TEST_P(Cp437Test, MapsToItsUnicodeCharacter) {
  EXPECT_EQ(Cp437ToUtf8(GetParam().code), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cp437Test,
    ::testing::Values(Cp437Case{'A', "A"}, Cp437Case{' ', " "}, Cp437Case{'~', "~"},
                      Cp437Case{16, "\u25BA"}, Cp437Case{17, "\u25C4"}, Cp437Case{1, "\u263A"},
                      Cp437Case{127, "\u2302"}, Cp437Case{128, "\u00C7"}, Cp437Case{130, "\u00E9"},
                      Cp437Case{176, "\u2591"}, Cp437Case{196, "\u2500"}, Cp437Case{219, "\u2588"},
                      Cp437Case{220, "\u2584"}, Cp437Case{223, "\u2580"}, Cp437Case{225, "\u00DF"},
                      Cp437Case{254, "\u25A0"}, Cp437Case{255, "\u00A0"}));

TEST(UnicodeToCp437Test, IsTheInverseForEveryPrintableCode) {
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;  // a control code: never typed
    const std::string utf8 = Cp437ToUtf8(static_cast<unsigned char>(code));
    // Decode the UTF-8 back to one code point.
    char32_t u = static_cast<unsigned char>(utf8[0]);
    if (utf8.size() == 2) u = ((u & 0x1F) << 6) | (utf8[1] & 0x3F);
    if (utf8.size() == 3) u = ((u & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F);
    EXPECT_EQ(UnicodeToCp437(u), code) << "code " << code;
  }
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in code page 437
  EXPECT_EQ(UnicodeToCp437(U'\u4E00'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\t'), -1);
}

TEST(NextUtf8Test, DecodesOneCharacterAndStepsOverWhatIsNone) {
  struct Case {
    std::string utf8;
    long ch;      // -1: no character
    size_t next;  // where i stands afterwards
  };
  const Case cases[] = {
      {"A", 65, 1},
      {"\xC3\xA9", 0xE9, 2},             // e with acute
      {"\xE2\x82\xAC", 0x20AC, 3},       // euro sign
      {"\xF0\x9F\x98\x80", 0x1F600, 4},  // beyond the first plane
      {"\xC0\x80", -1, 1},               // overlong
      {"\xE2\x82", -1, 1},               // cut short
      {"\x80", -1, 1},                   // a continuation byte alone
      {"\xC3"
       "A",
       -1, 1},  // a lead without its continuation
  };
  for (const Case& c : cases) {
    size_t i = 0;
    EXPECT_EQ(NextUtf8(c.utf8, i), c.ch) << c.utf8;
    EXPECT_EQ(i, c.next) << c.utf8;
  }
}

}  // namespace
}  // namespace bke
