/*
 * Checks the three ways SDL keyboard input is sorted. KeyWithoutCharacter turns keys that produce
 * no text into PC key entries, HostKeyOf picks out the combinations the host keeps for itself, and
 * TextToKeys turns UTF-8 text into one entry per character. An entry is either one byte or a zero
 * byte followed by a scan code. Keys with a character give nothing in the first function, so that
 * they are not entered a second time when their text arrives.
 */
#include "host/sdl/key_translation.h"

#include <gtest/gtest.h>

namespace bke {
namespace {

// Built from a list of two chars, because a string made from a C literal would end at the leading
// zero. Scan(72) is therefore two bytes long, a zero and then 72.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

TEST(KeyWithoutCharacter, GivesThePcCodes) {
  // An empty entry means the key yields nothing here. Shift matters for Tab, which changes from
  // "\t" to scan code 15, and Num Lock for the keypad: KP_4 is cursor left, 75, without it and
  // empty with it. The function keys count up from F1 at 59, so F5 is 59 + 4 = 63 and F10 is 68.
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    std::string entry;
  } cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NUM, "\r"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_TAB, KMOD_LSHIFT, Scan(15)},
      {SDLK_UP, KMOD_NONE, Scan(72)},
      {SDLK_LEFT, KMOD_NONE, Scan(75)},
      {SDLK_RIGHT, KMOD_NONE, Scan(77)},
      {SDLK_DOWN, KMOD_NONE, Scan(80)},
      {SDLK_HOME, KMOD_NONE, Scan(71)},
      {SDLK_END, KMOD_NONE, Scan(79)},
      {SDLK_PAGEUP, KMOD_NONE, Scan(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, Scan(81)},
      {SDLK_INSERT, KMOD_NONE, Scan(82)},
      {SDLK_DELETE, KMOD_NONE, Scan(83)},
      {SDLK_F1, KMOD_NONE, Scan(59)},
      {SDLK_F5, KMOD_NONE, Scan(63)},
      {SDLK_F10, KMOD_NONE, Scan(68)},
      {SDLK_LEFT, KMOD_NUM, Scan(75)},  // the cursor block ignores Num Lock
      // The keypad with Num Lock off is the cursor block; with it on, the
      // digits arrive as text.
      {SDLK_KP_4, KMOD_NONE, Scan(75)},
      {SDLK_KP_8, KMOD_NONE, Scan(72)},
      {SDLK_KP_PERIOD, KMOD_NONE, Scan(83)},
      {SDLK_KP_4, KMOD_NUM, ""},
      {SDLK_KP_5, KMOD_NONE, ""},
      // Keys with a character, modifiers alone and keys the PC game never
      // sees give nothing here.
      {SDLK_a, KMOD_NONE, ""},
      {SDLK_a, KMOD_LSHIFT, ""},
      {SDLK_SPACE, KMOD_NONE, ""},
      {SDLK_1, KMOD_NONE, ""},
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {SDLK_F11, KMOD_NONE, ""},
      {SDLK_F12, KMOD_NONE, ""},
      {SDLK_CAPSLOCK, KMOD_NONE, ""},
  };
  for (const Case& c : cases) {
    // std::string compares by length, so the zero byte in front of a scan code does not cut the
    // comparison short.
    EXPECT_EQ(KeyWithoutCharacter(c.key, c.mod), c.entry) << "key " << c.key;
  }
}

TEST(HostKeyOf, KeepsTheHostKeysFromTheGame) {
  // Either Alt or either Ctrl will do, and Num Lock makes no difference. Ctrl together with Alt is
  // not a host key: Ctrl+S toggles the scaling, but with the right Alt held as well the result is
  // kNone.
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    HostKey expected;
  } cases[] = {
      {SDLK_RETURN, KMOD_LALT, HostKey::kToggleFullscreen},
      {SDLK_RETURN, KMOD_RALT, HostKey::kToggleFullscreen},
      {SDLK_KP_ENTER, KMOD_LALT, HostKey::kToggleFullscreen},
      {SDLK_F11, KMOD_NONE, HostKey::kToggleFullscreen},
      {SDLK_F12, KMOD_NONE, HostKey::kSavePicture},
      {SDLK_m, KMOD_LCTRL, HostKey::kToggleMute},
      {SDLK_m, KMOD_RCTRL | KMOD_NUM, HostKey::kToggleMute},
      {SDLK_s, KMOD_LCTRL, HostKey::kToggleScaling},
      {SDLK_s, KMOD_NONE, HostKey::kNone},
      {SDLK_s, KMOD_LCTRL | KMOD_RALT, HostKey::kNone},
      {SDLK_RETURN, KMOD_NONE, HostKey::kNone},
      {SDLK_m, KMOD_NONE, HostKey::kNone},
      {SDLK_m, KMOD_LCTRL | KMOD_LALT, HostKey::kNone},
      {SDLK_F10, KMOD_NONE, HostKey::kNone},
      {SDLK_ESCAPE, KMOD_NONE, HostKey::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostKeyOf(c.key, c.mod), c.expected) << "key " << c.key << " mod " << c.mod;
  }
}

TEST(TextToKeys, GivesOneCodePage437EntryPerCharacter) {
  using Keys = std::vector<std::string>;
  // Entries follow characters, not bytes: the two bytes C3 A9 become the single byte 82. Bad input
  // loses only its own bytes. In "\xE9z" the E9 announces a longer sequence that z does not
  // continue, so E9 is dropped and z is kept.
  struct Case {
    const char* utf8;
    Keys keys;
  } cases[] = {
      {"a", {"a"}},
      {"A", {"A"}},
      {"@", {"@"}},
      {"ab1", {"a", "b", "1"}},
      {"\xC3\xA9", {"\x82"}},        // é
      {"\xC3\xBC", {"\x81"}},        // ü
      {"\xE2\x82\xA7", {"\x9E"}},    // ₧
      {"\xE2\x82\xAC", {}},          // € has no code
      {"\xF0\x9F\x98\x80x", {"x"}},  // an emoji is dropped, the rest stays
      {"\xC3", {}},                  // cut short
      {"\x80q", {"q"}},              // a stray continuation byte
      {"\xC0\xAF", {}},              // an overlong "/"
      {"\xE9z", {"z"}},              // Latin-1, not UTF-8
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToKeys(c.utf8), c.keys) << c.utf8;
}

}  // namespace
}  // namespace bke
