/*
 * Lays a caption out in the black bars and turns its letters into rectangles to fill.
 * LayOutBarCaption tries each bar at falling scales; Fits breaks the text for that scale through
 * BreakLines and records the layout if there is room. The best layout is then centred, line by
 * line, and each glyph row becomes runs of lit pixels. Sizes are window pixels: one font pixel is
 * a square of `scale` by `scale`.
 */
#include "host/desktop/bar_caption.h"

#include <algorithm>
#include <sstream>

namespace bke {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// `text` broken between words into lines of at most `columns` characters;
// a word longer than that is cut. Empty when `columns` is below 1.
std::vector<std::string> BreakLines(const std::string& text, int columns) {
  std::vector<std::string> lines;
  // With 0 columns the cutting loop below would take nothing off a word and never end.
  if (columns < 1) return lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    // The line so far is closed before a long word is cut, and the word's rest starts the next
    // line: with 4 columns, "ab cdefghij" becomes "ab", "cdef", "ghij".
    while (static_cast<int>(word.size()) > columns) {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, columns));
      word.erase(0, columns);
    }
    if (line.empty()) {
      line = word;
    } else if (static_cast<int>(line.size() + 1 + word.size()) <= columns) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The best placing found so far; scale 0 means none yet.
struct Layout {
  PictureRect bar;
  int scale = 0;
  std::vector<std::string> lines;
};

// The lines of `text` in `bar` at `scale`, if they fit with a margin of
// half a glyph all round.
bool Fits(const std::string& text, const PictureRect& bar, int scale, Layout& out) {
  const int margin = kGlyphWidth / 2 * scale;
  // A bar 100 wide at scale 2 has a margin of 8 and (100 - 16) / 16 = 5 columns. A bar narrower
  // than its margins gives 0 or less, which BreakLines answers with no lines.
  const int columns = (bar.w - 2 * margin) / (kGlyphWidth * scale);
  std::vector<std::string> lines = BreakLines(text, columns);
  if (lines.empty()) return false;
  if (static_cast<int>(lines.size()) * kGlyphHeight * scale > bar.h - 2 * margin) return false;
  // `out` is written only on success, so a failed try leaves the caller's earlier layout as it
  // was.
  out = {bar, scale, std::move(lines)};
  return true;
}

}  // namespace

BarCaption LayOutBarCaption(const std::string& text, WindowSize window, const PictureRect& picture,
                            const GlyphTable& font) {
  BarCaption caption;
  if (text.empty()) return caption;
  const int largest = CursorScale(picture);
  Layout best;
  for (const PictureRect& bar : Bars(window.w, window.h, picture)) {
    // Only scales above the best so far are tried, so a later bar wins only with larger letters,
    // and on a tie the earlier bar stays.
    for (int scale = largest; scale > best.scale; --scale) {
      if (Fits(text, bar, scale, best)) break;
    }
  }
  if (best.scale == 0) return caption;
  const int k = best.scale;
  const int top =
      best.bar.y + (best.bar.h - static_cast<int>(best.lines.size()) * kGlyphHeight * k) / 2;
  for (size_t row = 0; row < best.lines.size(); ++row) {
    const std::string& line = best.lines[row];
    const int left =
        best.bar.x + (best.bar.w - static_cast<int>(line.size()) * kGlyphWidth * k) / 2;
    const int y0 = top + static_cast<int>(row) * kGlyphHeight * k;
    for (size_t i = 0; i < line.size(); ++i) {
      const std::string& glyph = font[static_cast<unsigned char>(line[i])];
      if (glyph.size() < kGlyphHeight) continue;  // a code the font lacks shows as a blank
      const int x0 = left + static_cast<int>(i) * kGlyphWidth * k;
      for (int gy = 0; gy < kGlyphHeight; ++gy) {
        const auto bits = static_cast<unsigned char>(glyph[gy]);
        for (int gx = 0; gx < kGlyphWidth;) {
          if (!(bits & (0x80 >> gx))) {
            ++gx;
            continue;
          }
          // Neighbouring lit pixels share one rectangle: the row 0x3C is a single run from 2, 4
          // pixels wide, which at scale 2 is 8 by 2 window pixels.
          const int start = gx;
          while (gx < kGlyphWidth && (bits & (0x80 >> gx))) ++gx;
          caption.dots.push_back({x0 + start * k, y0 + gy * k, (gx - start) * k, k});
        }
      }
    }
  }
  return caption;
}

}  // namespace bke
