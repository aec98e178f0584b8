// The 80 by 25 colour text screen of the closing screen.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace bke {

// Switches to the text screen: all cells blank, the 16 standard colours.
void SetTextScreen();
void LocateText(int row, int column);
// Writes the text from the cursor on in the drawing colour on black, then
// puts the cursor at column 1 of the next row.
void PrintText(const std::string& text);

// The text screen as it outlives the program: rows 1 to the last row
// written, as they stand, each with its trailing blanks dropped (leading
// blanks kept, so every text keeps its column).
std::vector<std::span<const TextScreen::Cell>> TextScreenRows(
    const TextScreen& text = machine.text);

// Those rows in code page 437 as UTF-8, each ended by a line feed. With
// `ansi`, for a terminal, each row is written on the text screen's black,
// padded with black blanks to the width of the widest row but never past
// `columns` (a terminal that narrow would wrap the blanks onto a line of
// their own), each run of colour preceded by its ANSI colour, and the
// colours reset at the row's end.
std::string TextScreenDump(bool ansi, const TextScreen& text = machine.text,
                           size_t columns = TextScreen::kColumns);

// The Unicode character of a code page 437 code, as UTF-8.
std::string Cp437ToUtf8(unsigned char code);
// The code page 437 code of a Unicode character, or -1 when it has none.
int UnicodeToCp437(char32_t ch);

// The Unicode character that starts at utf8[i], moving i past it; -1, with
// i moved past one byte, where no valid character in its shortest form
// starts. `i` must lie inside `utf8`.
long NextUtf8(std::string_view utf8, size_t& i);

}  // namespace bke
