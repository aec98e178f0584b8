// On Windows the read-only cases are not run (see kCannotDropRoot).
#include "support/as_ordinary_user.h"

namespace bke {

std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>&, std::string& why) {
  why = kCannotDropRoot;
  return std::nullopt;
}

}  // namespace bke
