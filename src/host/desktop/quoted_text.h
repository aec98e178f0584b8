// Bytes from outside (a settings file's line, an option's value, an
// environment variable, a path) made safe to quote in a message on a
// terminal: a control byte in them could otherwise move the cursor, clear
// the screen or set the window's title, and a NUL would end the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bke {

// How many characters of a value a message quotes.
inline constexpr size_t kQuotedLength = 60;
// Paths may be long and still be right: more of them is quoted.
inline constexpr size_t kQuotedPathLength = 200;

// `bytes` as printable text: valid UTF-8 of printable characters as it is;
// \n, \r, \t, \\ and \0 by their escapes; any other control byte (C0, DEL,
// the C1 characters) and any byte that is not valid UTF-8 as \xNN. Past
// `length` characters of the result the rest is cut off and "…" ends it.
std::string QuotedText(std::string_view bytes, size_t length = kQuotedLength);

// A path as QuotedText quotes it, up to kQuotedPathLength characters; on
// Windows, whose folders are parted by backslashes, those stay single.
std::string QuotedPath(std::string_view path);

}  // namespace bke
