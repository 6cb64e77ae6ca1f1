// The warnings as data: one row per warning. Message templates insert "%E" (the error
// text), "%1" (Text1), "%2" (Text2) and "%l" (Text2 in lower case).
#pragma once

#include <cstdint>
#include <span>

#include "runtime/window/presenter.h"

namespace shell {

// A warning whose caption and message depend on its texts or its error.
enum class WarningVariant {
  None,
  ErrorIsChange,  // the error behind E is 0 or 89: caption and message of the variant
  Text2IsPut,     // Text2 is "Put": the variant; otherwise the plain row
};

struct WarningRow {
  int32_t number;
  const char* caption;
  rt::MessageIcon icon;
  const char* message;
  int buttons;
  int defaultButton;
  const char* halt;  // nullptr: the warning returns the button
  int haltOn;        // buttons that end the program
  WarningVariant variant = WarningVariant::None;
  const char* variantCaption = nullptr;  // nullptr: the row's caption
  const char* variantMessage = nullptr;
};

std::span<const WarningRow> warningTable();

}  // namespace shell
