// Pop-up menus given as text: "|" separates items, a lone "-" is a separator, a leading
// "-" or "+" makes an unchecked or checked check item, a leading "~" a disabled item.
#pragma once

#include <string>
#include <vector>

#include "runtime/window/presenter.h"

namespace rt {

std::vector<PopupItem> parsePopup(const std::string& text);
// The number the program gets for the item at `index` in the parsed list (separators
// are not counted); 0 for a separator.
int popupChoice(const std::vector<PopupItem>& items, size_t index);

}  // namespace rt
