#include "screens/status_bar.h"

#include "font/font.h"
#include "platform/rounding.h"
#include "platform/screen.h"

namespace bke {

void ShowStatus(const std::string& text, int16_t colour) {
  FillBox(0, 0, 640, 35, 1);
  // 17 pixels a character at scale 2; a half pixel goes to the even side.
  int16_t x = static_cast<int16_t>(RoundHalfEven(320 - 8.5f * static_cast<float>(text.size())));
  SetDrawColor(colour);
  DrawFontText(text, x, 5, 1, 2, 0);
}

}  // namespace bke
