#include "help/help_pages.h"

#include <string>

#include <gtest/gtest.h>

namespace bke {
namespace {

// The words each page must carry where it carries them.
struct Fixed {
  int16_t page, y;
  const char* text;
  enum { kWhole, kStarts, kEnds, kHolds } where;
};

TEST(HelpPages, CarryTheFixedWordsInTheirLines) {
  const Fixed fixed[] = {
      {1, 114, "Pagina 1 van 3", Fixed::kWhole},
      {1, 114, "INLEIDING", Fixed::kWhole},
      {1, 162, "QOR-SOFTWARE", Fixed::kHolds},
      {1, 162, "Boter, Kaas &", Fixed::kEnds},  // the name runs on into the next line
      {1, 178, "Eieren.", Fixed::kStarts},
      {1, 226, "SPELREGELS", Fixed::kWhole},
      {1, 258, "dia-", Fixed::kEnds},
      {1, 274, "gonaal", Fixed::kStarts},
      {1, 338, "gelijkspel", Fixed::kHolds},
      {2, 114, "Pagina 2 van 3", Fixed::kWhole},
      {2, 162, "BKE", Fixed::kHolds},
      {2, 242, "GEBRUIKSAANWIJZING", Fixed::kWhole},
      {2, 290, "spelen", Fixed::kHolds},
      {2, 306, "'s'", Fixed::kHolds},
      {3, 114, "Pagina 3 van 3", Fixed::kWhole},
      {3, 210, "STOP", Fixed::kHolds},
      {3, 210, "Esc", Fixed::kHolds},
  };
  for (const Fixed& f : fixed) {
    bool found = false;
    for (const HelpLine& line : HelpPage(f.page)) {
      if (line.y != f.y) continue;
      const std::string text(line.text), word(f.text);
      const size_t at = text.find(word);
      switch (f.where) {
        case Fixed::kWhole:
          found |= text == word;
          break;
        case Fixed::kStarts:
          found |= at == 0;
          break;
        case Fixed::kEnds:
          found |= text.size() >= word.size() && text.rfind(word) == text.size() - word.size();
          break;
        case Fixed::kHolds:
          found |= at != std::string::npos;
          break;
      }
    }
    EXPECT_TRUE(found) << "page " << f.page << ", y " << f.y << ": \"" << f.text << "\"";
  }
}

TEST(HelpPages, BodyLinesEndBeforeTheRightEdgeWithoutTrailingBlanks) {
  for (int16_t page = 1; page <= 3; ++page) {
    for (const HelpLine& line : HelpPage(page)) {
      EXPECT_LT(line.x + 9 * static_cast<int>(line.text.size()), 640) << line.text;
      EXPECT_TRUE(line.text.empty() || line.text.back() != ' ') << line.text;
    }
  }
}

}  // namespace
}  // namespace bke
