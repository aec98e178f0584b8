// Menu and the Game-type choice. A key stands for a fixed point inside its
// button, so one hit test serves keys and clicks alike.
#include "font/font.h"
#include "game/flow.h"
#include "mouse/key_to_point.h"
#include "mouse/mouse.h"
#include "platform/screen.h"
#include "sound/sound.h"
#include "state/game_state.h"

namespace bke {

namespace {

// A clickable rectangle, top left to bottom right, with the flow point it leads to.
struct Button {
  int x1, y1, x2, y2;
  FlowPoint choice;
};

// In the order they are tested.
constexpr Button kMenuButtons[] = {
    {20, 200, 300, 300, FlowPoint::GameTypeChoice},  // SPELEN
    {340, 200, 620, 300, FlowPoint::Help},           // HELP
    {20, 340, 300, 440, FlowPoint::Info},            // INFO
    {340, 340, 620, 440, FlowPoint::ClosingScreen},  // EINDE
};

}  // namespace

// Draws the four buttons, then waits until a click or a key lands in one of them. The pointer is
// shown after the drawing is finished and hidden again before leaving, since ShowHelp expects it
// hidden.
FlowPoint MenuPoint() {
  FillBox(0, 0, 640, 480, 13);
  for (int a = 0; a <= 1; ++a) {
    for (int b = 0; b <= 1; ++b) {
      // These corners must agree with kMenuButtons, which does the hit testing: a = 1, b = 1 gives
      // (340, 340)-(620, 440), the EINDE button.
      FillBox(320 * a + 20, 140 * b + 200, 320 * a + 300, 140 * b + 300, 3);
      DrawBox(320 * a + 20, 140 * b + 200, 320 * a + 300, 140 * b + 300, 14);
    }
  }
  // The demonstration skips the choice. Game type 0 makes TurnPoint send both players to
  // HumanTurn, which hands over to the Demo turn while demo is 1.
  if (demo == 1) {
    gameType = 0;
    MouseShow();
    return FlowPoint::MatchStart;
  }
  SetDrawColor(15);
  DrawTextAt("MENU", 170, 40, 1, 10);
  SetDrawColor(0);
  DrawTextAt("SPELEN", 105, 235, 1, 2);
  DrawTextAt("HELP", 445, 235, 1, 2);
  DrawTextAt("INFO", 120, 375, 1, 2);
  DrawTextAt("EINDE", 435, 375, 1, 2);
  // The first letters are painted again at the same positions in another colour, to mark the hot
  // keys; moving a label means moving its letter too.
  SetDrawColor(4);
  DrawTextAt("S", 105, 235, 1, 2);
  DrawTextAt("H", 445, 235, 1, 2);
  DrawTextAt("I", 120, 375, 1, 2);
  DrawTextAt("E", 435, 375, 1, 2);
  MouseShow();
  for (;;) {
    // Reset before each wait, because a click is recognised by "@" still standing here; a key left
    // from the last round would replace the clicked point.
    keyText = "@";
    ReadMouseOrKey(clickX, clickY, keyText);
    // Each point must lie strictly inside its button: "i" gives (160, 350), within (20, 340)-(300,
    // 440). An unlisted key gives (0, 0), which is in no button, so the loop waits again.
    KeyToPoint(keyText, clickX, clickY,
               {{"s", 160, 250},
                {"S", 160, 250},
                {"h", 400, 250},
                {"H", 400, 250},
                {"i", 160, 350},
                {"I", 160, 350},
                {"e", 400, 350},
                {"E", 400, 350},
                {"\x1b", 400, 350}});
    for (const Button& b : kMenuButtons) {
      if (Inside(clickX, clickY, b.x1, b.y1, b.x2, b.y2)) {
        MouseHide();
        PlaySound(5);
        return b.choice;
      }
    }
  }
}

FlowPoint GameTypeChoicePoint() {
  FillBox(0, 0, 640, 480, 13);
  FillBox(120, 150, 520, 270, 3);
  FillBox(120, 320, 520, 440, 3);
  DrawBox(120, 150, 520, 270, 14);
  DrawBox(120, 320, 520, 440, 14);
  SetDrawColor(15);
  DrawTextAt("SOORT SPEL", 185, 50, 1, 3);
  SetDrawColor(0);
  DrawTextAt("SPELER vs SPELER", 184, 194, 1, 2);
  DrawTextAt("SPELER vs COMPUTER", 167, 364, 1, 2);
  SetDrawColor(4);
  DrawTextAt("S", 184, 194, 1, 2);
  DrawTextAt("C", 337, 364, 1, 2);  // over the eleventh character: 167 + 10 * 17
  MouseShow();
  for (;;) {
    keyText = "@";
    ReadMouseOrKey(clickX, clickY, keyText);
    // Esc has no button here, so it is handled before KeyToPoint, which would turn it into (0, 0)
    // and lose it.
    if (keyText == "\x1b") {
      PlaySound(5);
      MouseHide();
      return FlowPoint::Menu;
    }
    KeyToPoint(keyText, clickX, clickY,
               {{"s", 300, 200}, {"S", 300, 200}, {"c", 300, 400}, {"C", 300, 400}});
    if (Inside(clickX, clickY, 120, 150, 520, 270)) {
      // Must be set before MatchStart, which draws the playing screen for this game type. That
      // step also hides the pointer, so it is left showing here.
      gameType = 0;
      PlaySound(5);
      return FlowPoint::MatchStart;
    }
    if (Inside(clickX, clickY, 120, 320, 520, 440)) {
      gameType = 1;
      PlaySound(5);
      return FlowPoint::MatchStart;
    }
  }
}

}  // namespace bke
