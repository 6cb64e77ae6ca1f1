// The integer field constructors take no picture; date and count fields that the windows
// show through one get it here, so that every field declares its picture the same way.
#pragma once

#include <string_view>

#include "runtime/value/layout.h"

namespace rec {

inline constexpr rt::Field withPicture(rt::Field f, std::string_view picture) {
  f.picture = picture;
  return f;
}

}  // namespace rec
