// The window's icon: the launcher's 64-pixel icon (packaging/icons, drawn
// by tools/make-icons), built into the program as its PNG bytes, so that
// the window shows the same picture on every desktop, installed or not.
#pragma once

#include <string_view>

namespace bke {

std::string_view WindowIconPng();

}  // namespace bke
