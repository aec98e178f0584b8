// What a key press means: a PC keyboard-buffer entry, a key of the host
// itself, or a character typed as text. Pure functions of the SDL key code
// and modifiers, so the table is tested without a window.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bke {

// The keyboard-buffer entry of a key that gives no character: Esc 27,
// Enter 13, Backspace 8, Tab 9 as one character; cursor keys, Home, End,
// PgUp, PgDn, Ins, Del and F1..F10 as code 0 and the PC scan code (the
// keypad's keys too while Num Lock is off). Empty for a key whose character
// arrives as text input, and for keys the PC game never sees.
std::string KeyWithoutCharacter(SDL_Keycode key, uint16_t modifiers);

// Keys that the host keeps for itself; they never reach the game.
enum class HostKey {
  kNone,
  kToggleFullscreen,  // Alt+Enter, F11
  kSavePicture,       // F12: the screen as a PNG file in the current directory
  kToggleMute,        // Ctrl+M
  kToggleScaling,     // Ctrl+S: sharp (whole factors) or fill
};
HostKey HostKeyOf(SDL_Keycode key, uint16_t modifiers);

// The keyboard-buffer entries of text typed in UTF-8: one code page 437
// character per Unicode character that code page 437 has; the others, and
// broken UTF-8, are dropped.
std::vector<std::string> TextToKeys(std::string_view utf8);

}  // namespace bke
