#include "help/help.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "font/font.h"
#include "help/help_pages.h"
#include "mouse/key_to_point.h"
#include "mouse/mouse.h"
#include "platform/screen.h"
#include "sound/sound.h"

namespace bke {

using namespace std::string_view_literals;

namespace {

bool InPrevious(int16_t px, int16_t py) { return Inside(px, py, 10, 430, 90, 450); }
bool InNext(int16_t px, int16_t py) { return Inside(px, py, 550, 430, 630, 450); }
bool InMenu(int16_t px, int16_t py) { return Inside(px, py, 270, 430, 370, 450); }

void DrawFrame() {
  FillBox(0, 0, 640, 480, 13);
  SetDrawColor(14);
  DrawTextAt("HELP", 266, 50, 1, 3);
  FillBox(10, 430, 90, 450, 3);
  FillBox(550, 430, 630, 450, 3);
  FillBox(270, 430, 370, 450, 3);
  DrawBox(10, 430, 90, 450, 14);
  DrawBox(550, 430, 630, 450, 14);
  DrawBox(270, 430, 370, 450, 14);
  // Arrows of a triangle and hyphens drawn 7 pixels apart, so that the
  // hyphens join into one shaft.
  SetDrawColor(0);
  DrawTextAt("\x11--------", 12, 432, -1, 1);
  DrawTextAt("--------\x10", 566, 432, -1, 1);
  DrawTextAt("MENU", 303, 432, 1, 1);
  SetDrawColor(4);
  DrawTextAt("M", 303, 432, 1, 1);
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
    // The cursor keys (code 0 and a letter) and the keys of MENU.
    KeyToPoint(key, px, py,
               {{"\0K"sv, 50, 440},
                {"\0M"sv, 590, 440},
                {"\x1b", 320, 440},
                {"m", 320, 440},
                {"M", 320, 440}});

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
