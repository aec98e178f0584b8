// The mouse interface: the driver call of interrupt 33h and the two waits
// that every input loop of the game is built on.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

// Calls the mouse driver with the registers AX, BX, CX, DX and stores the
// registers as the driver returns them. Functions: 1 show the pointer,
// 2 hide it, 3 position and buttons, 5 button press data.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
void MouseShow();
void MouseHide();

// The hit test of every button: x1 < x < x2 and y1 < y < y2, so a click on
// the outline itself does not count.
inline bool Inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x1 < x && x < x2 && y1 < y && y < y2;
}

// Waits for a key or a click of the left button. A key goes into `keyText`;
// a click leaves `keyText` alone and puts the pointer position at the
// release into `clickX`, `clickY`.
void ReadMouseOrKey(int16_t& clickX, int16_t& clickY, std::string& keyText);

// Waits for a key (used up), a click, or, when `seconds` is above 0, until
// more than `seconds` seconds have passed.
void WaitInput(int16_t seconds);

}  // namespace bke
