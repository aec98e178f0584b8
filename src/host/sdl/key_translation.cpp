/*
 * Turns SDL key codes and typed UTF-8 into the strings the game takes as keys, and picks out the
 * keys the host acts on itself. A printable key yields nothing from KeyWithoutCharacter; its
 * character comes through TextToKeys instead, so it is not entered twice. HostKeyOf has to be
 * asked first, since KeyWithoutCharacter ignores Alt and would give Alt+Enter as a plain Enter.
 */
#include "host/sdl/key_translation.h"

#include "platform/text_screen.h"

namespace bke {

namespace {

// The leading zero is part of the entry: readers must go by the string's size, as c_str() would
// look empty.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

// The keypad with Num Lock off: the cursor block's keys.
SDL_Keycode KeypadAsCursorKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return SDLK_UNKNOWN;
  }
}

}  // namespace

std::string KeyWithoutCharacter(SDL_Keycode key, uint16_t modifiers) {
  // Keypad 8 becomes SDLK_UP here and so Scan(72) below; with Num Lock on it matches no case and
  // gives an empty string.
  if (!(modifiers & KMOD_NUM)) {
    if (const SDL_Keycode cursor = KeypadAsCursorKey(key); cursor != SDLK_UNKNOWN) key = cursor;
  }
  switch (key) {
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return (modifiers & KMOD_SHIFT) ? Scan(15) : "\t";  // the PC's back-tab
    case SDLK_UP:
      return Scan(72);
    case SDLK_LEFT:
      return Scan(75);
    case SDLK_RIGHT:
      return Scan(77);
    case SDLK_DOWN:
      return Scan(80);
    case SDLK_HOME:
      return Scan(71);
    case SDLK_END:
      return Scan(79);
    case SDLK_PAGEUP:
      return Scan(73);
    case SDLK_PAGEDOWN:
      return Scan(81);
    case SDLK_INSERT:
      return Scan(82);
    case SDLK_DELETE:
      return Scan(83);
    default:
      break;
  }
  // SDL numbers F1 to F10 consecutively, so F1 gives 59 and F10 gives 68.
  if (key >= SDLK_F1 && key <= SDLK_F10) return Scan(59 + static_cast<int>(key - SDLK_F1));
  return {};
}

HostKey HostKeyOf(SDL_Keycode key, uint16_t modifiers) {
  if (key == SDLK_F11) return HostKey::kToggleFullscreen;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
    return HostKey::kToggleFullscreen;
  }
  if (key == SDLK_F12) return HostKey::kSavePicture;
  if ((modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT)) {
    if (key == SDLK_m) return HostKey::kToggleMute;
    if (key == SDLK_s) return HostKey::kToggleScaling;
  }
  return HostKey::kNone;
}

std::vector<std::string> TextToKeys(std::string_view utf8) {
  std::vector<std::string> keys;
  // The loop has no step of its own: NextUtf8 must move i on, even past broken bytes.
  for (size_t i = 0; i < utf8.size();) {
    const long ch = NextUtf8(utf8, i);
    const int code = ch < 0 ? -1 : UnicodeToCp437(static_cast<char32_t>(ch));
    // Zero is dropped too, since a zero character marks a scan code entry.
    if (code > 0) keys.emplace_back(1, static_cast<char>(code));
  }
  return keys;
}

}  // namespace bke
