// The program in a web page: the browser host beneath the game, and the
// text screen left in the page when the game ends, where a terminal would
// have kept it. The page then offers to play again: the program starts
// over as a fresh one would, without loading the page again.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "font/font.h"
#include "game/program.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "platform/command_line.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/text_screen.h"
#include "state/game_state.h"

namespace {

// The page's way out of the demonstration that a finger can use: the
// program starts over, as a fresh one without DEMO.
bool startOverRequested = false;

}  // namespace

// Called by the page (web/index.html), also while the game sleeps.
extern "C" {
EMSCRIPTEN_KEEPALIVE int bke_demonstration_on() { return bke::demo != 0 ? 1 : 0; }

// Ends the running game at its next wait, the way closing the window does,
// and starts the program over without the demonstration.
EMSCRIPTEN_KEEPALIVE void bke_start_over() {
  if (bke::demo == 0) return;
  startOverRequested = true;
  bke::machine.RequestQuit();
  bke::PageWake();
}
}

namespace {

// The text screen's rows with each character's colour: what the desktop
// writes to its terminal.
void ShowTextScreen() {
  std::string utf8;
  std::vector<uint8_t> colours;  // one per UTF-16 unit; code page 437 lies in the BMP
  for (const auto row : bke::TextScreenRows()) {
    for (const bke::TextScreen::Cell& cell : row) {
      utf8 += bke::Cp437ToUtf8(cell.ch);
      colours.push_back(cell.colour);
    }
    utf8 += '\n';
    colours.push_back(colours.empty() ? 7 : colours.back());
  }
  // The text screen's 16 colours are those of the default palette.
  uint32_t table[16];
  for (int i = 0; i < 16; ++i) {
    const bke::Rgb c = bke::PaletteRgb(bke::kDefaultPalette[i]);
    table[i] = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  }
  bke::PageShowTextScreen(utf8.c_str(), colours.data(), table);
}

// One run of the game, from the state of a program just started: a new
// host (its clock and time of day start now), the emulated PC, the game
// state and the font as they are at program start.
int PlayOnce(int argc, char** argv) {
  std::unique_ptr<bke::Host> host = bke::OpenWebHost();
  bke::ResetMachine(*host);
  bke::ResetGameState();
  for (std::string& glyph : bke::glyphs) glyph.clear();
  // The page hands over ?demo or ?args=... as the arguments. The font file
  // is embedded in the current directory of the program's file system,
  // where it is looked for first.
  bke::SetCommandLine(argc, argv);
  const int status = bke::RunBke();
  host.reset();  // the page's keys and mouse go back to the browser
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A page has no terminal: an error report must not wait for a key on
  // standard input (which the browser would ask for in a dialog).
  if (!std::freopen("/dev/null", "r", stdin)) std::fclose(stdin);
  for (;;) {
    const int status = PlayOnce(argc, argv);
    if (startOverRequested) {
      // The closing screen that the way out wrote is not shown, and the
      // program runs on without its arguments (DEMO).
      startOverRequested = false;
      argc = 1;
      continue;
    }
    if (bke::machine.textMode && bke::machine.text.lastRowWritten > 0) ShowTextScreen();
    bke::PageEnded(status);
    bke::PageWaitForPlayAgain();
  }
}
