// The closing screen in the 80-column text mode: the letters b, K and E in
// block characters, the name, the version, the maker and the programmer.
#include <initializer_list>
#include <string>
#include <utility>

#include "game/flow.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/text_screen.h"
#include "screens/title.h"

namespace bke {

namespace {

// In code page 437 these are the whole cell, its lower half and its upper half. The halves split a
// text row in two, which gives the K its slanted arms.
constexpr char kFull = '\xDB', kLower = '\xDC', kUpper = '\xDF';

// A banner row from its runs: n times a character.
std::string Runs(std::initializer_list<std::pair<int, char>> runs) {
  std::string row;
  for (auto [n, c] : runs) row.append(n, c);
  return row;
}

constexpr const char* kAuthorMail = "p.l.vandraak@example.com";

}  // namespace

// Promises a FlowPoint but has no return statement, so EndProgram has to leave by an exception,
// the ProgramEnd that program.cpp catches. Coming back from it would run off the end of the
// function.
FlowPoint ClosingScreenPoint() {
  // Each row has to reach the K at offset 9 and the E at offset 17, or the letters shear. Row 1
  // gets there with 1 + 8 = 9 and then 9 + 1 + 3 + 1 + 1 + 2 = 17. Rows 3 and 5 are both 23
  // characters long before their text, so the name and the version line up after the four blanks.
  const std::string banner[5] = {
      Runs({{1, kFull},
            {8, ' '},
            {1, kFull},
            {3, ' '},
            {1, kLower},
            {1, kFull},
            {2, ' '},
            {1, kFull},
            {5, kUpper}}),
      Runs({{1, kFull},
            {8, ' '},
            {1, kFull},
            {1, ' '},
            {1, kLower},
            {1, kFull},
            {1, kUpper},
            {3, ' '},
            {1, kFull}}),
      Runs({{1, kFull},
            {5, kUpper},
            {1, kFull},
            {2, ' '},
            {3, kFull},
            {5, ' '},
            {1, kFull},
            {5, kUpper}}) +
          "    " + "Boter" + "," + " Kaas en Eieren",
      Runs({{1, kFull},
            {5, ' '},
            {1, kFull},
            {2, ' '},
            {1, kFull},
            {1, ' '},
            {1, kUpper},
            {1, kFull},
            {1, kLower},
            {3, ' '},
            {1, kFull}}),
      Runs({{1, kFull},
            {5, kLower},
            {1, kFull},
            {2, ' '},
            {1, kFull},
            {3, ' '},
            {1, kUpper},
            {1, kFull},
            {2, ' '},
            {1, kFull},
            {5, kLower}}) +
          "    VERSIE 1.0",
  };
  SetTextScreen();
  ClearScreen();
  SetDrawColor(14);
  for (int n = 1; n <= 5; ++n) {
    LocateText(n, 15);
    PrintText(banner[n - 1]);
  }
  SetDrawColor(3);
  LocateText(7, 29);
  PrintText(kCopyrightLine);
  SetDrawColor(15);
  LocateText(9, 2);
  PrintText("PROGRAMMEUR: P.L. VANDRAAK");
  LocateText(10, 2);
  // The std::string is needed because two C strings cannot be joined with +.
  PrintText(std::string("E-MAIL     : ") + kAuthorMail);
  PrintText("");
  SetDrawColor(7);
  EndProgram();
}

}  // namespace bke
