/*
 * Checks the text lines of help pages 1 to 3 as data, with no host.
 */
#include "help/help_pages.h"

#include <string>

#include <gtest/gtest.h>

namespace bke {
namespace {

TEST(HelpPages, BodyLinesEndBeforeTheRightEdgeWithoutTrailingBlanks) {
  for (int16_t page = 1; page <= 3; ++page) {
    for (const HelpLine& line : HelpPage(page)) {
      // From x = 100, 59 characters pass at 631; 60 reach 640 and fail.
      EXPECT_LT(line.x + 9 * static_cast<int>(line.text.size()), 640) << line.text;
      // Emptiness is tested first because back() on an empty string is undefined.
      EXPECT_TRUE(line.text.empty() || line.text.back() != ' ') << line.text;
    }
  }
}

}  // namespace
}  // namespace bke
