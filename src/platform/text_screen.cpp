/*
 * Keeps the text screen in machine.text and turns it into UTF-8 for output after the program.
 * PrintText stores code page 437 bytes with their colour at the cursor, and NewLine moves or
 * scrolls. TextScreenRows then cuts the written rows down to their visible part, and
 * TextScreenDump encodes those, with ANSI colours if asked. lastRowWritten links the two halves:
 * rows beyond it are not dumped. The UTF-8 helpers work on their arguments alone and do not touch
 * the screen.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/machine.h"

namespace bke {

namespace {

// Code page 437 as the PC shows it, control codes included.
constexpr char16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The ANSI foreground of each of the 16 text colours (CGA order: blue is 1).
constexpr int kAnsi[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

// Rows and columns count from 1, so row 2, column 1 is cell 80. Nothing is checked here: column 81
// would land on the next row's first cell, which is why PrintText wraps before it writes.
TextScreen::Cell& At(int row, int column) {
  return machine.text.cells[(row - 1) * TextScreen::kColumns + (column - 1)];
}

void NewLine() {
  auto& t = machine.text;
  t.column = 1;
  if (t.row < TextScreen::kRows) {
    ++t.row;
    return;
  }
  // Past the last row the screen scrolls up by one.
  std::copy(t.cells.begin() + TextScreen::kColumns, t.cells.end(), t.cells.begin());
  // The copy leaves the old last row in place, so it must be blanked; the cursor stays on that
  // row.
  std::fill(t.cells.end() - TextScreen::kColumns, t.cells.end(), TextScreen::Cell{});
}

}  // namespace

// Three bytes are enough because the table holds 16-bit values. Code 0x80 maps to 0x00C7 and takes
// the two-byte branch, giving C3 87.
std::string Cp437ToUtf8(unsigned char code) {
  const char32_t u = kCp437[code];
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

// Printable ASCII maps to itself. The search covers codes 128 to 255 only, so the pictures of
// codes 1 to 31 and 127 give -1.
int UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  for (int c = 128; c < 256; ++c) {
    if (kCp437[c] == ch) return c;
  }
  return -1;
}

long NextUtf8(std::string_view utf8, size_t& i) {
  const auto lead = static_cast<unsigned char>(utf8[i]);
  // The length from the lead byte, and the smallest character of that length.
  const int length = lead < 0x80             ? 1
                     : (lead & 0xE0) == 0xC0 ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // A stray continuation byte or a sequence cut off by the end of the text uses up one byte only,
  // so a caller's loop advances and can pick up again at the next byte.
  if (length == 0 || i + length > utf8.size()) {
    ++i;
    return -1;
  }
  // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  char32_t ch = lead & kLeadBits[length];
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    ch = (ch << 6) | (next & 0x3F);
  }
  // Rejects overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte sequence must
  // reach.
  if (ch < kLeast[length]) {
    ++i;
    return -1;
  }
  i += length;
  return static_cast<long>(ch);
}

void SetTextScreen() {
  machine.textMode = true;
  // Replaces the cells, the cursor and lastRowWritten together, so nothing of an earlier text
  // screen is left to be dumped.
  machine.text = TextScreen{};
  machine.screen.dirty.AddAll();  // the window's picture turns black
}

// Positions off the screen move to the nearest edge, which keeps At within the cells: row 0
// becomes 1.
void LocateText(int row, int column) {
  machine.text.row = std::clamp(row, 1, TextScreen::kRows);
  machine.text.column = std::clamp(column, 1, TextScreen::kColumns);
}

void PrintText(const std::string& text) {
  auto& t = machine.text;
  for (unsigned char ch : text) {
    // The wrap waits until another character needs room. Eighty characters from column 1 leave the
    // column at 81, and the closing NewLine then moves down just one row instead of two.
    if (t.column > TextScreen::kColumns) NewLine();
    At(t.row, t.column) = {ch, static_cast<uint8_t>(machine.drawColour & 15)};
    t.lastRowWritten = std::max(t.lastRowWritten, t.row);
    ++t.column;
  }
  NewLine();
  // Counts the row of an empty text as written too. After a scroll row - 1 is 24, and max keeps
  // the 25 already recorded.
  t.lastRowWritten = std::max(t.lastRowWritten, t.row - 1);
}

// The spans point into `text`, so they hold only while it lives and show later changes to it. A
// row with nothing but blanks gives an empty span, which keeps its place in the list.
std::vector<std::span<const TextScreen::Cell>> TextScreenRows(const TextScreen& text) {
  std::vector<std::span<const TextScreen::Cell>> rows;
  for (int row = 1; row <= text.lastRowWritten; ++row) {
    const TextScreen::Cell* start = &text.cells[(row - 1) * TextScreen::kColumns];
    int end = TextScreen::kColumns;
    while (end > 0 && start[end - 1].ch == ' ') --end;
    rows.emplace_back(start, static_cast<size_t>(end));
  }
  return rows;
}

std::string TextScreenDump(bool ansi, const TextScreen& text, size_t columns) {
  const auto rows = TextScreenRows(text);
  if (!ansi) {
    std::string out;
    for (const auto row : rows) {
      for (const TextScreen::Cell& cell : row) out += Cp437ToUtf8(cell.ch);
      out += '\n';
    }
    return out;
  }
  // On a terminal the rows keep the black background of the text screen, so
  // that the bright white lines stay readable on a light terminal: one black
  // block as wide as the widest row. Each row resets its colours before its
  // line feed, so that no terminal paints the next line black when it scrolls.
  size_t width = 0;
  for (const auto row : rows) width = std::max(width, row.size());
  // Limits the padding only; a row longer than `columns` is still written in full.
  width = std::min(width, columns);
  std::string out;
  for (const auto row : rows) {
    out += "\x1b[40m";
    int current = -1;
    for (const TextScreen::Cell& cell : row) {
      // A blank shows no foreground, so it needs no colour change. Starting at -1 makes the first
      // visible character of each row set its colour again after the reset.
      if (cell.ch != ' ' && cell.colour != current) {
        current = cell.colour;
        out += "\x1b[" + std::to_string(kAnsi[current]) + "m";
      }
      out += Cp437ToUtf8(cell.ch);
    }
    // The inner min keeps the unsigned subtraction from wrapping round. With `columns` 40, a row
    // of 50 gets no padding and a row of 30 gets 10 blanks.
    out += std::string(width - std::min(width, row.size()), ' ') + "\x1b[0m\n";
  }
  return out;
}

}  // namespace bke
