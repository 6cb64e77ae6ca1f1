// What the information and help texts share: the form of a titled text and the manual.
#pragma once

#include <string>

#include "runtime/value/layout.h"
#include "runtime/value/record.h"

namespace cards {

// The command line that opens the manual, a document of the data folder, in the desktop's
// word processor; when either is missing nothing happens.
inline constexpr const char* kManual = "Write qeplox.wri";

// The form of a titled text: the title and the text, added, changed or deleted. It asks
// nothing when left without completing; Ctrl+' in the title brings back the title last
// completed in this run.
struct TextFormParts {
  std::string procedure;            // "vorna$VORNA121"
  const rt::Layout* file;           // INFORMAT or HELP
  const rt::Field* title;
  const rt::Key* titleKey;          // unique: a repeated title is refused
  std::string titleKeyText;         // what warning 24 names
  rt::Record* ditto;                // the form's own, for the whole run
};

void runTextForm(const TextFormParts& parts);

}  // namespace cards
