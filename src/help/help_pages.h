// The texts of the help pages, line by line.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace bke {

// One text of a page, drawn at scale 1 with spacing 1 at (x, y) in `colour`;
// `mode` is passed on to the text drawing, which ignores it.
struct HelpLine {
  int16_t x;
  int16_t y;
  int16_t colour;
  int16_t mode;
  std::string_view text;
};

// The lines of page 1, 2 or 3 in drawing order; no lines for any other page.
std::span<const HelpLine> HelpPage(int16_t page);

// Draws page `page` onto the grey text panel.
void DrawHelpPage(int16_t page);

}  // namespace bke
