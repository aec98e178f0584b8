#include "screens/match_end.h"

#include <cstdint>

#include "font/font.h"
#include "platform/clock.h"
#include "platform/rounding.h"
#include "platform/screen.h"
#include "screens/status_bar.h"
#include "sound/sound.h"

namespace bke {

namespace {

constexpr float kStepSeconds = 0.7f;  // each step of the key word stands this long

struct MatchEnd {
  std::string firstLine;  // centred on the board, x = 400
  const char* keyWord;    // grows by one scale a step
  int lastStep;
  float base;  // the key word of step s starts at base - (20 s + 2.5)
  const char* lastLine;
  int16_t lastX;
};

void Show(const MatchEnd& m) {
  ShowStatus("!! GAME OVER !!", 12);
  SetDrawColor(0);
  int16_t x =
      static_cast<int16_t>(RoundHalfEven(400 - 8.5f * static_cast<float>(m.firstLine.size())));
  DrawFontText(m.firstLine, x, 55, 1, 2, 0);
  SetDrawColor(14);
  for (int s = 1; s <= m.lastStep; ++s) {
    x = static_cast<int16_t>(RoundHalfEven(m.base - (20.0f * s + 2.5f)));
    FillBox(224, 119, 576, 300, 7);
    DrawFontText(m.keyWord, x, 120, 1, static_cast<float>(s), 0);
    // These screens cannot be skipped: the wait reads neither keys nor the
    // mouse, so typed keys stay for the next reader.
    const float t0 = ReadClock();
    const ClockDeadline deadline(t0, kStepSeconds);
    while (ReadClock() - t0 <= kStepSeconds) Idle();
    PlaySound(1);
  }
  SetDrawColor(0);
  x = m.lastX;
  DrawFontText(m.lastLine, x, 250, 1, 2, 0);
}

}  // namespace

void ShowMatchWinner(const std::string& label) {
  Show({label + "," + " U heeft", "Gewonnen", 5, 340, "!! GEFELICITEERD !!", 240});
}

void ShowMatchDraw() { Show({" Het is ...", "Gelijkspel", 4, 322, "!! Geen winnaar !!", 248}); }

}  // namespace bke
