#include "screens/coin_toss.h"

#include <string>

#include "font/font.h"
#include "mouse/mouse.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/rounding.h"
#include "platform/screen.h"
#include "screens/board.h"
#include "screens/game_screen.h"
#include "screens/status_bar.h"
#include "sound/sound.h"

namespace bke {

namespace {

constexpr float kStepSeconds = 0.7f;  // each step of the name stands this long

void DrawName(const std::string& name, int16_t x, float scale) {
  FillBox(224, 119, 576, 300, 7);  // wipes the name of the step before
  DrawFontText(name, x, 120, 1, scale, 0);
}

}  // namespace

void CoinToss(int16_t player, int16_t gameType) {
  DrawBoard(0);
  ShowStatus("Kop of Munt", 12);
  SetDrawColor(0);
  int16_t x = static_cast<int16_t>(RoundHalfEven(400 - 8.5f * 19));
  DrawFontText("Het lot bepaalt dat", x, 55, 1, 2, 0);
  SetDrawColor(14);

  // The label centred in a field of 10 characters.
  const std::string label = PlayerLabel(player, gameType);
  const long blanks = RoundHalfEven((10.0f - static_cast<float>(label.size())) / 2.0f);
  const std::string name = std::string(blanks > 0 ? blanks : 0, ' ') + label;

  // Set by a left button seen down alone, or by a key; never cleared, so a
  // button pressed in one step and released in a later one also skips.
  bool pressed = false;
  for (int s = 1; s <= 4; ++s) {
    DrawName(name, static_cast<int16_t>(RoundHalfEven(317 - (20.0f * s + 2.5f))),
             static_cast<float>(s));
    const float t0 = ReadClock();
    const ClockDeadline deadline(t0, kStepSeconds);
    bool skipped = false;
    for (;;) {
      const bool key = !PollKey().empty();  // a key read here is used up
      int16_t ax = 5, bx = 0, cx = 0, dx = 0;
      MouseCall(ax, bx, cx, dx);
      if (ax == 1) pressed = true;
      if (key) {
        pressed = true;
        ax = 0;
      }
      if (ax == 0 && pressed) {
        skipped = true;
        break;
      }
      if (ReadClock() - t0 > kStepSeconds) break;
    }
    if (skipped) {
      s = 4;
      DrawName(name, 234, 4);
    }
    PlaySound(1);
  }

  SetDrawColor(0);
  x = 300;
  DrawFontText("!! Begint !!", x, 250, 1, 2, 0);
}

}  // namespace bke
