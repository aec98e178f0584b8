// The browser host's key table: DOM key names and modifiers to PC
// keyboard-buffer entries, page keys and browser keys. Built with the other
// host tests (tests/host), natively: the table is free of emscripten.
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

namespace bke {
namespace {

std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

using Kind = KeyMeaning::Kind;

TEST(MeaningOf, GivesThePcCodes) {
  struct Case {
    DomKey key;
    std::string entry;
  } cases[] = {
      {{"a"}, "a"},
      {{"S", true}, "S"},
      {{" "}, " "},
      {{"7"}, "7"},  // the keypad with Num Lock on, too
      {{"@"}, "@"},
      {{"é"}, "\x82"},  // code page 437
      {{"ü"}, "\x81"},
      {{"€", false, true, true}, ""},  // AltGr (Ctrl+Alt) on a layout, but not in code page 437
      {{"@", false, true, true}, "@"},
      {{"Escape"}, "\x1b"},
      {{"Enter"}, "\r"},
      {{"Backspace"}, "\b"},
      {{"Tab"}, "\t"},
      {{"Tab", true}, Scan(15)},  // the PC's back-tab
      {{"ArrowUp"}, Scan(72)},
      {{"ArrowLeft"}, Scan(75)},
      {{"ArrowRight"}, Scan(77)},
      {{"ArrowDown"}, Scan(80)},
      {{"Home"}, Scan(71)},
      {{"End"}, Scan(79)},
      {{"PageUp"}, Scan(73)},
      {{"PageDown"}, Scan(81)},
      {{"Insert"}, Scan(82)},
      {{"Delete"}, Scan(83)},
      {{"F1"}, Scan(59)},
      {{"F10"}, Scan(68)},
  };
  for (const Case& c : cases) {
    const KeyMeaning m = MeaningOf(c.key);
    const bool game = !c.entry.empty();
    EXPECT_EQ(m.kind, game ? Kind::kGame : Kind::kBrowser) << c.key.key;
    EXPECT_EQ(m.entry, c.entry) << c.key.key;
  }
}

TEST(MeaningOf, LeavesTheBrowserItsKeys) {
  struct Case {
    DomKey key;
    Kind kind;
    bool preventDefault;
  } cases[] = {
      // Space would scroll, Tab move the focus, Enter press a focused button.
      {{" "}, Kind::kGame, true},
      {{"Tab"}, Kind::kGame, true},
      {{"Enter"}, Kind::kGame, true},
      {{"ArrowDown"}, Kind::kGame, true},
      // The function keys reach the game and keep their action (F5 reloads).
      {{"F5"}, Kind::kGame, false},
      {{"F11"}, Kind::kToggleFullscreen, true},
      {{"Enter", false, false, true}, Kind::kToggleFullscreen, true},
      {{"F12"}, Kind::kBrowser, false},
      {{"F11", false, true}, Kind::kBrowser, false},
      // Shortcuts with Ctrl, Alt or Meta.
      {{"r", false, true}, Kind::kBrowser, false},
      {{"c", false, false, false, true}, Kind::kBrowser, false},
      {{"d", false, false, true}, Kind::kBrowser, false},
      {{"ArrowLeft", false, false, true}, Kind::kBrowser, false},
      {{"Tab", false, true}, Kind::kBrowser, false},
      // Keys the PC game never sees, and composed keys.
      {{"Shift", true}, Kind::kBrowser, false},
      {{"CapsLock"}, Kind::kBrowser, false},
      {{"Dead"}, Kind::kBrowser, false},
      {{"Unidentified"}, Kind::kBrowser, false},
      {{""}, Kind::kBrowser, false},
      {{"F13"}, Kind::kBrowser, false},
  };
  for (const Case& c : cases) {
    const KeyMeaning m = MeaningOf(c.key);
    EXPECT_EQ(m.kind, c.kind) << c.key.key;
    EXPECT_EQ(m.preventDefault, c.preventDefault) << c.key.key;
  }
}

}  // namespace
}  // namespace bke
