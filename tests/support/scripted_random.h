// Scripted random numbers: the generator's draws replaced by a list, and the
// numbers that steer the computer's move.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace bke {

// A random number whose cell draw gives cell k: 8 * (k - 1) / 8 + 1 is k
// exactly; cell 9 needs a value above 15/16.
inline float CellValue(int k) { return k == 9 ? 0.97f : static_cast<float>(k - 1) / 8.0f; }

inline constexpr float kChance = 0.5f;     // a chance value above 0 (5 * 0.5 rounds to 2)
inline constexpr float kNoChance = 0.05f;  // a chance value of 0
inline constexpr float kSide1 = 0.25f;
inline constexpr float kSide2 = 0.5f;

// Stands in for the generator while it lives. It hands out its numbers in
// turn and throws std::logic_error when asked for one more, so that an extra
// draw fails the test instead of running on.
class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<float> values = {});
  ~ScriptedRandom();
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  // Starts again with other numbers (keeps the storage, for long loops) and
  // takes the generator's place again, which every fixture's SetUp gives back.
  void Load(std::initializer_list<float> values);
  template <class Values>
  void Load(const Values& values) {
    values_.assign(values.begin(), values.end());
    Restart();
  }

  std::size_t Drawn() const { return next_; }
  bool empty() const { return next_ == values_.size(); }  // every number drawn

 private:
  void Restart();
  float Next();

  std::vector<float> values_;
  std::size_t next_ = 0;
};

}  // namespace bke
