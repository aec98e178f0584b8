// Helpers of the computer-move tests: boards written as text, the random
// number that gives a chosen cell, and a scripted random source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/random_test_seam.h"

namespace bke::test {

// Nine characters for cells 1 to 9: x a cross (code 1), o a circle (code 2),
// anything else an empty cell.
inline std::string Board(const std::string& text) {
  std::string b(9, '\0');
  for (std::size_t i = 0; i < 9 && i < text.size(); ++i) {
    if (text[i] == 'x') b[i] = 1;
    if (text[i] == 'o') b[i] = 2;
  }
  return b;
}

// A random number whose cell draw gives cell k: 8 * (k - 1) / 8 + 1 is k
// exactly; cell 9 needs a value above 15/16.
inline float CellValue(int k) { return k == 9 ? 0.97f : static_cast<float>(k - 1) / 8.0f; }

inline constexpr float kChance = 0.5f;     // a chance value above 0 (5 * 0.5 rounds to 2)
inline constexpr float kNoChance = 0.05f;  // a chance value of 0
inline constexpr float kSide1 = 0.25f;
inline constexpr float kSide2 = 0.5f;

// Stands in for the generator while it lives. It hands out its numbers in
// turn and throws when asked for one more, so that an extra draw fails the
// test instead of running on.
class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<float> values = {}) : values_(std::move(values)) {
    SetRandomSource([this] { return Next(); });
  }
  ~ScriptedRandom() { SetRandomSource({}); }
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  // Starts again with other numbers (keeps the storage, for long loops).
  void Load(std::initializer_list<float> values) {
    values_.assign(values);
    next_ = 0;
  }
  void Load(const std::vector<float>& values) {
    values_.assign(values.begin(), values.end());
    next_ = 0;
  }

  std::size_t Drawn() const { return next_; }

 private:
  float Next() {
    if (next_ == values_.size()) throw std::logic_error("drew more random numbers than scripted");
    return values_[next_++];
  }

  std::vector<float> values_;
  std::size_t next_ = 0;
};

}  // namespace bke::test
