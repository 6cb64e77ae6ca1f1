// The branding record: the first record of PLF in file order, which the start windows
// read and several windows show by its product name.
#pragma once

namespace rt {
class Window;
}

namespace shell {

// Reads the first PLF record into this thread's buffer; an empty file leaves it blank.
void readBranding();
// Binds the window's "?ProductName" control to PLF:PRODUCTNAME as the buffer holds it,
// through the control's picture ("@s40" when it has none).
void bindProductName(rt::Window& window);

}  // namespace shell
