// The program in a web page: the browser host beneath the game, and the
// text screen left in the page when the game ends, where a terminal would
// have kept it. The page then offers to play again: the program starts
// over as a fresh one would, without loading the page again.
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
  if (bke::machine.textMode && bke::machine.text.lastRowWritten > 0) ShowTextScreen();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A page has no terminal: an error report must not wait for a key on
  // standard input (which the browser would ask for in a dialog).
  if (!std::freopen("/dev/null", "r", stdin)) std::fclose(stdin);
  for (;;) {
    bke::PageEnded(PlayOnce(argc, argv));
    bke::PageWaitForPlayAgain();
  }
}
