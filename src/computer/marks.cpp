#include <cstddef>

#include "computer/computer_move.h"

namespace bke {

namespace {

// Characters are code-page bytes; a plain char may be signed.
int16_t Code(char c) { return static_cast<unsigned char>(c); }

}  // namespace

std::string& SwapMarks(std::string& b) {
  for (char& c : b) {
    if (c == 1) {
      c = 2;
    } else if (c == 2) {
      c = 1;
    }
  }
  return b;
}

int16_t LineSum(const std::string& t) {
  int16_t sum = 0;
  for (std::size_t i = 0; i < 3 && i < t.size(); ++i) sum = static_cast<int16_t>(sum + Code(t[i]));
  return sum;
}

int16_t CountMarks(const std::string& t) {
  int16_t marks = 0;
  for (std::size_t i = 0; i < 3 && i < t.size(); ++i) {
    if (Code(t[i]) > 0) ++marks;
  }
  return marks;
}

}  // namespace bke
