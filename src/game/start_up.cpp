#include "game/start_up.h"

#include "font/font.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "state/game_state.h"

namespace bke {

void StartUp() {
  LoadFont("system.zfx");
  SetGraphicsScreen();
  ClearScreen();
  SeedRandom(ReadClock());  // the single-precision clock, widened exactly
  if (CommandTail() == "DEMO") demo = 1;
  SetPaletteEntry(13, 1966143);  // the backdrop: red 63, green 0, blue 30
  SetPaletteEntry(6, 319);       // the hot-key letters: red 63, green 1
}

}  // namespace bke
