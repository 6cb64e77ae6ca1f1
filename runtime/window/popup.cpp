/*
 * Splits a menu text at its bars into items and translates between item positions and choice
 * numbers. Separators take up a position but no number, so the two differ once a separator has
 * been passed.
 */
#include "runtime/window/popup.h"

namespace rt {

std::vector<PopupItem> parsePopup(const std::string& text) {
  std::vector<PopupItem> items;
  if (text.empty()) return items;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    PopupItem item;
    // Only a part that is exactly "-" is a separator; "-Item" is an unticked check item, and an
    // empty part, as in "A||B", is an item without text.
    if (part == "-") {
      item.separator = true;
    } else {
      // The markers may combine ("~+Item"); each is taken once, in any order.
      bool more = true;
      while (more && !part.empty()) {
        more = false;
        if (part[0] == '~' && !item.disabled) {
          item.disabled = true;
          more = true;
        } else if ((part[0] == '-' || part[0] == '+') && !item.checkable) {
          item.checkable = true;
          item.checked = part[0] == '+';
          more = true;
        }
        if (more) part.erase(0, 1);
      }
      item.text = part;
    }
    items.push_back(std::move(item));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

// For "Cut|~Paste|-|Quit", index 3 is choice 3, since the separator is not counted but the
// disabled item is. 0 means no choice.
int popupChoice(const std::vector<PopupItem>& items, size_t index) {
  if (index >= items.size() || items[index].separator) return 0;
  int n = 0;
  for (size_t i = 0; i <= index; ++i)
    if (!items[i].separator) ++n;
  return n;
}

}  // namespace rt
