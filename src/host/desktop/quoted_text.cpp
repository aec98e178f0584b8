/*
 * Builds the quoted text in one pass. Quoted decodes a character at a time with NextUtf8, copies
 * it whole if Printable accepts it, and otherwise has Escape spell out its bytes. QuotedText and
 * QuotedPath differ in the length limit and in how they treat backslashes.
 */
#include "host/desktop/quoted_text.h"

#include <cstdio>

#include "platform/text_screen.h"

namespace bke {

namespace {

std::string Escape(long ch, unsigned char byte) {
  switch (ch) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\\':
      return "\\\\";
    case 0:
      return "\\0";
    default:
      break;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  return hex;
}

#ifdef _WIN32
constexpr bool kBackslashPartsPaths = true;
#else
constexpr bool kBackslashPartsPaths = false;
#endif

bool Printable(long ch, bool backslashAsIs) {
  return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && (ch != '\\' || backslashAsIs);
}

std::string Quoted(std::string_view bytes, size_t length, bool backslashAsIs) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < bytes.size();) {
    // Tested only while input remains, so a text of exactly `length` characters gets no ellipsis.
    // An escape is never split: with 59 of 60 used, a four-character one still goes in whole.
    if (characters >= length) return out + "\u2026";
    const size_t start = i;
    const long ch = NextUtf8(bytes, i);
    if (ch >= 0 && Printable(ch, backslashAsIs)) {
      out.append(bytes.substr(start, i - start));
      ++characters;
      continue;
    }
    // Escaped byte by byte: an invalid sequence has moved i past one byte.
    for (size_t k = start; k < i; ++k) {
      // A control character of two bytes gives two escapes: U+0085 becomes \xC2\x85.
      const std::string escape = Escape(ch, static_cast<unsigned char>(bytes[k]));
      out += escape;
      characters += escape.size();
    }
  }
  return out;
}

}  // namespace

std::string QuotedText(std::string_view bytes, size_t length) {
  return Quoted(bytes, length, false);
}

std::string QuotedPath(std::string_view path) {
  return Quoted(path, kQuotedPathLength, kBackslashPartsPaths);
}

}  // namespace bke
