// Binds the controls of a window to the record fields and memos their definitions name
// ("use": "ZIP:CITY", "MAI:Notes3"), through the control's picture or else the field's.
#pragma once

#include <vector>

#include "runtime/value/layout.h"
#include "runtime/window/window.h"

namespace shell {

// Looks each name up in `files` (this thread's record buffers), first file first.
// Controls that show no value (buttons, prompts) and check boxes, whose ticked value a
// form decides, are left alone, as are names of no such field.
void bindRecordControls(rt::Window& window, const std::vector<const rt::Layout*>& files);

}  // namespace shell
