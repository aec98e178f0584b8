#include "host/web/web_keys.h"

#include <array>
#include <utility>

#include "platform/text_screen.h"

namespace bke {

namespace {

std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

// The one Unicode character of `utf8`, or -1 when it holds none or more.
long SingleCharacter(std::string_view utf8) {
  if (utf8.empty()) return -1;
  size_t i = 0;
  const long ch = NextUtf8(utf8, i);
  return i == utf8.size() ? ch : -1;
}

// Named keys without a character, as the PC's keyboard buffer gets them.
// "Decimal" and "Separator" never appear: the keypad with Num Lock off
// already names the cursor keys.
constexpr std::array<std::pair<std::string_view, int>, 10> kScanCodes = {{
    {"ArrowUp", 72},
    {"ArrowLeft", 75},
    {"ArrowRight", 77},
    {"ArrowDown", 80},
    {"Home", 71},
    {"End", 79},
    {"PageUp", 73},
    {"PageDown", 81},
    {"Insert", 82},
    {"Delete", 83},
}};

KeyMeaning Game(std::string entry, bool preventDefault = true) {
  return {KeyMeaning::Kind::kGame, std::move(entry), preventDefault};
}

}  // namespace

KeyMeaning MeaningOf(const DomKey& k) {
  const bool plain = !k.ctrl && !k.alt && !k.meta;
  if (k.key == "F11" && plain) return {KeyMeaning::Kind::kToggleFullscreen, {}, true};
  if (k.key == "Enter" && k.alt && !k.ctrl && !k.meta) {
    return {KeyMeaning::Kind::kToggleFullscreen, {}, true};
  }
  if (!plain && !(k.ctrl && k.alt && !k.meta)) return {};  // the browser's shortcuts
  if (const long ch = SingleCharacter(k.key); ch >= 0) {
    const int code = UnicodeToCp437(static_cast<char32_t>(ch));
    if (code <= 0) return {};
    return Game(std::string(1, static_cast<char>(code)));
  }
  if (!plain) return {};
  if (k.key == "Escape") return Game("\x1b");
  if (k.key == "Enter") return Game("\r");
  if (k.key == "Backspace") return Game("\b");
  if (k.key == "Tab") return Game(k.shift ? Scan(15) : "\t");  // the PC's back-tab
  for (const auto& [name, code] : kScanCodes) {
    if (k.key == name) return Game(Scan(code));
  }
  if (k.key.size() >= 2 && k.key.size() <= 3 && k.key[0] == 'F') {
    int n = 0;
    for (char c : k.key.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -1000;
    if (n >= 1 && n <= 10) return Game(Scan(58 + n), false);
  }
  return {};
}

}  // namespace bke
