// What a key press in the browser means: a PC keyboard-buffer entry, a key
// of the page itself, or a key that belongs to the browser. A pure function
// of the DOM event's `key` and modifiers, free of emscripten, so the table
// is tested without a browser.
#pragma once

#include <string>
#include <string_view>

namespace bke {

struct DomKey {
  std::string_view key;  // KeyboardEvent.key, UTF-8: "a", "Escape", "ArrowLeft", ...
  bool shift = false, ctrl = false, alt = false, meta = false;
};

struct KeyMeaning {
  enum class Kind {
    kBrowser,           // not ours: the browser keeps its default action
    kGame,              // `entry` goes into the keyboard buffer
    kToggleFullscreen,  // F11, Alt+Enter
  };
  Kind kind = Kind::kBrowser;
  std::string entry;  // one character, or code 0 and the PC scan code
  // The browser's own action of the key is suppressed: Space would scroll,
  // Tab move the focus. F1..F10 reach the game but keep the browser's
  // action (F5 still reloads), as do keys with Ctrl, Alt or Meta.
  bool preventDefault = false;
};

// A character key gives its character in code page 437 (nothing when code
// page 437 has no such character); Esc 27, Enter 13, Backspace 8, Tab 9,
// Shift+Tab 0 15; cursor keys, Home, End, PgUp, PgDn, Ins, Del and F1..F10
// code 0 and the PC scan code. Ctrl or Meta with a character, and Alt with
// one, are the browser's shortcuts; Ctrl+Alt is AltGr on some systems and
// types its character.
KeyMeaning MeaningOf(const DomKey& key);

}  // namespace bke
