/*
 * Paints the whole title screen over what was there, then holds the caller in WaitInput; the
 * picture is not wiped on return.
 */
#include "screens/title.h"

#include <cstdint>

#include "font/font.h"
#include "mouse/mouse.h"
#include "platform/screen.h"

namespace bke {

void ShowTitle() {
  FillBox(0, 0, 640, 480, 13);
  SetDrawColor(14);
  int16_t x = 60;
  DrawFontText("Boter, Kaas en Eieren", x, 40, 1, 3, 0);
  x = 240;
  DrawFontText("versie 1.0", x, 160, 1, 2, 0);
  SetDrawColor(1);
  x = 95;
  DrawFontText(kCopyrightLine, x, 300, 1, 2, 0);
  WaitInput(5);
}

}  // namespace bke
