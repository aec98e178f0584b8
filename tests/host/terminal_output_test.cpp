#include "host/desktop/terminal_output.h"

#include <gtest/gtest.h>

#include <string>

namespace bke {
namespace {

// The cursor of a terminal with automatic margins, as xterm and the Linux
// console keep it: writing into the last column leaves the wrap pending
// until the next character, which a carriage return cancels.
struct Cursor {
  int width, row = 1, column = 1;
  bool wrapPending = false;

  void Write(const std::string& text) {
    for (char ch : text) {
      if (ch == '\r') {
        column = 1;
        wrapPending = false;
        continue;
      }
      if (wrapPending) {
        ++row;
        column = 1;
        wrapPending = false;
      }
      if (column == width) {
        wrapPending = true;
      } else {
        ++column;
      }
    }
  }
};

TEST(FreshLine, PutsTheCursorAtTheStartOfALineOfItsOwnWhereverItStood) {
  for (const int width : {80, 100}) {
    for (int start = 1; start <= width; ++start) {
      Cursor cursor{width};
      cursor.Write(std::string(start - 1, 'x'));  // "^C" leaves it at column 3
      cursor.Write(FreshLine(width));
      EXPECT_EQ(cursor.column, 1) << width << " columns, from column " << start;
      EXPECT_FALSE(cursor.wrapPending);
      // A line of its own: the next one, unless the cursor already began one.
      EXPECT_EQ(cursor.row, start == 1 ? 1 : 2) << width << " columns, from column " << start;
    }
  }
}

TEST(TerminalHasColours, NotForADumbTerminalOrNone) {
  EXPECT_TRUE(TerminalHasColours("xterm-256color"));
  EXPECT_TRUE(TerminalHasColours("linux"));
  EXPECT_TRUE(TerminalHasColours("vt100"));
  EXPECT_FALSE(TerminalHasColours("dumb"));
  EXPECT_FALSE(TerminalHasColours(""));
  EXPECT_FALSE(TerminalHasColours(nullptr));
}

}  // namespace
}  // namespace bke
