#include "help/help.h"

#include <cstdint>
#include <string>

#include "font/font.h"
#include "help/help_pages.h"
#include "mouse/mouse.h"
#include "platform/screen.h"
#include "screens/sound.h"

namespace bke {

namespace {

bool InPrevious(int16_t px, int16_t py) { return Inside(px, py, 10, 430, 90, 450); }
bool InNext(int16_t px, int16_t py) { return Inside(px, py, 550, 430, 630, 450); }
bool InMenu(int16_t px, int16_t py) { return Inside(px, py, 270, 430, 370, 450); }

void DrawFrame() {
  FillBox(0, 0, 640, 480, 13);
  SetDrawColor(14);
  DrawTextAt("HELP", 266, 50, 3);
  FillBox(10, 430, 90, 450, 3);
  FillBox(550, 430, 630, 450, 3);
  FillBox(270, 430, 370, 450, 3);
  DrawBox(10, 430, 90, 450, 14);
  DrawBox(550, 430, 630, 450, 14);
  DrawBox(270, 430, 370, 450, 14);
  // Arrows of a triangle and hyphens drawn 7 pixels apart, so that the
  // hyphens join into one shaft.
  SetDrawColor(0);
  DrawTextAt("\x11--------", 12, 432, 1, -1);
  DrawTextAt("--------\x10", 566, 432, 1, -1);
  DrawTextAt("MENU", 303, 432, 1);
  SetDrawColor(4);
  DrawTextAt("M", 303, 432, 1);
  DrawLine(0, 109, 640, 109, 15);
  DrawLine(0, 421, 640, 421, 15);
  FillBox(0, 110, 640, 420, 7);
}

void TurnTo(int16_t page) {
  MouseHide();
  PlaySound(5);
  FillBox(0, 110, 640, 420, 7);  // the panel only: the white lines stay
  DrawHelpPage(page);
  MouseShow();
}

}  // namespace

void ShowHelp() {
  int16_t page = 1;
  int16_t px = 0, py = 0;
  std::string key;
  DrawFrame();
  DrawHelpPage(page);
  MouseShow();
  for (;;) {
    key = "@";
    ReadMouseOrKey(px, py, key);
    // A key stands for a point inside its button. Whole keys are compared:
    // "M" alone is MENU, code 0 and "M" is the right arrow. A key string
    // still "@" (a click, or "@" typed) keeps the point of the last input.
    if (key == std::string{'\0', 'K'}) {
      px = 50;
      py = 440;
    } else if (key == std::string{'\0', 'M'}) {
      px = 590;
      py = 440;
    } else if (key == "\x1b" || key == "m" || key == "M") {
      px = 320;
      py = 440;
    } else if (key != "@") {
      px = 0;
      py = 0;
    }

    if (InPrevious(px, py)) {
      if (--page == 0) {
        page = 1;
        PlaySound(6);  // refused: nothing is redrawn
        continue;
      }
      TurnTo(page);
    }
    if (InNext(px, py)) {
      if (++page == 4) {
        page = 3;
        PlaySound(6);
        continue;
      }
      TurnTo(page);
    }
    if (InMenu(px, py)) {
      PlaySound(5);
      MouseHide();
      return;
    }
  }
}

}  // namespace bke
