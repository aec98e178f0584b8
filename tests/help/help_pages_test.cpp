#include "help/help_pages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bke {
namespace {

// Where each line of the pages stands, its colour, its length in characters
// and its mode, line by line as the pages are laid out.
struct Row {
  int16_t page, y, x, colour, length, mode;
};

const std::vector<Row> kLayout = {
    {1, 114, 500, 14, 14, 0}, {1, 114, 10, 1, 9, 0},   {1, 146, 10, 0, 68, 0},
    {1, 162, 10, 0, 62, 0},   {1, 178, 10, 0, 66, 0},  {1, 194, 10, 0, 60, 0},
    {1, 226, 10, 1, 10, 0},   {1, 258, 10, 0, 66, 0},  {1, 274, 10, 0, 63, 10},
    {1, 290, 10, 0, 61, 0},   {1, 306, 10, 0, 62, 0},  {1, 322, 10, 0, 63, 0},
    {1, 338, 10, 0, 54, 0},   {1, 354, 10, 0, 68, 0},  {1, 370, 10, 0, 59, 0},
    {1, 386, 10, 0, 66, 0},   {1, 402, 10, 0, 0, 0},  //
    {2, 114, 500, 14, 14, 0}, {2, 146, 10, 0, 66, 0},  {2, 162, 10, 0, 67, 0},
    {2, 178, 10, 0, 66, 0},   {2, 194, 10, 0, 69, 0},  {2, 210, 10, 0, 52, 0},
    {2, 242, 10, 1, 18, 0},   {2, 274, 10, 0, 66, 10}, {2, 290, 10, 0, 69, 0},
    {2, 306, 10, 0, 69, 0},   {2, 322, 10, 0, 61, 0},  {2, 338, 10, 0, 67, 0},
    {2, 354, 10, 0, 65, 0},   {2, 370, 10, 0, 69, 0},  {2, 386, 10, 0, 66, 0},
    {2, 402, 10, 0, 35, 0},  //
    {3, 114, 500, 14, 14, 0}, {3, 146, 10, 0, 65, 0},  {3, 162, 10, 0, 65, 0},
    {3, 178, 10, 0, 55, 0},   {3, 194, 10, 0, 68, 0},  {3, 210, 10, 0, 53, 0},
};

TEST(HelpPages, EveryLineHasItsPositionColourLengthAndMode) {
  size_t i = 0;
  for (int16_t page = 1; page <= 3; ++page) {
    for (const HelpLine& line : HelpPage(page)) {
      ASSERT_LT(i, kLayout.size()) << "more lines than laid out";
      const Row& e = kLayout[i++];
      EXPECT_TRUE(page == e.page && line.y == e.y && line.x == e.x && line.colour == e.colour &&
                  static_cast<int16_t>(line.text.size()) == e.length && line.mode == e.mode)
          << "page " << page << " row " << e.y << ": \"" << line.text << "\" at (" << line.x << ", "
          << line.y << "), colour " << line.colour << ", length " << line.text.size() << ", mode "
          << line.mode << "; expected page " << e.page << " (" << e.x << ", " << e.y << "), colour "
          << e.colour << ", length " << e.length << ", mode " << e.mode;
    }
  }
  EXPECT_EQ(i, kLayout.size());
}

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
