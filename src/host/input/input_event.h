// One piece of input from the real machine, kept in order until a host
// delivers it into the emulated PC.
#pragma once

#include <cstdint>
#include <string>

namespace bke {

struct Machine;

struct InputEvent {
  enum class Kind { kKey, kMove, kButtons };
  static InputEvent Key(std::string key) { return {Kind::kKey, std::move(key)}; }
  static InputEvent Move(int x, int y) { return {Kind::kMove, {}, x, y}; }
  static InputEvent Buttons(uint16_t state) { return {Kind::kButtons, {}, 0, 0, state}; }

  // Hands the input to `m`: Machine::PushKey, MovePointer or ChangeButtons.
  void DeliverTo(Machine& m) const;

  Kind kind = Kind::kKey;
  std::string key;  // one character, or code 0 and a scan code
  int x = 0, y = 0;
  uint16_t buttons = 0;
};

}  // namespace bke
