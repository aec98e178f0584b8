/*
 * Turns a board drawn as text into nine cell codes; short text leaves the remaining cells 0, and
 * characters past the ninth are ignored.
 */
#include "support/board_text.h"

#include <cstddef>

namespace bke {

std::string Board(const std::string& text) {
  std::string b(9, '\0');
  for (std::size_t i = 0; i < 9 && i < text.size(); ++i) {
    if (text[i] == 'x') b[i] = 1;
    if (text[i] == 'o') b[i] = 2;
  }
  return b;
}

}  // namespace bke
