/*
 * Puts a list of numbers in the generator's place through a callback bound to this object. Each
 * load installs the callback again and starts from the first number.
 */
#include "support/scripted_random.h"

#include <stdexcept>
#include <utility>

#include "platform/random_test_seam.h"

namespace bke {

ScriptedRandom::ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {
  Restart();
}

// The callback holds `this`, so it must be taken out before the object goes.
ScriptedRandom::~ScriptedRandom() { SetRandomSource({}); }

void ScriptedRandom::Load(std::initializer_list<float> values) {
  values_.assign(values);
  Restart();
}

void ScriptedRandom::Restart() {
  next_ = 0;
  SetRandomSource([this] { return Next(); });
}

float ScriptedRandom::Next() {
  // next_ stays at the end, so every further draw throws as well until a new Load.
  if (next_ == values_.size()) throw std::logic_error("drew more random numbers than scripted");
  return values_[next_++];
}

}  // namespace bke
