// The lists of the export and import windows. Each holds all its entries in the window
// (a few dozen), so the program moves the highlight itself on the keys, the wheel and the
// scroll bar that the window model hands it. The export lists also keep a multiple
// selection of their own: marks, the highlighted entry and an anchor for ranges.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/window/event.h"
#include "runtime/window/window.h"

namespace shell {

// The highlight after a moving event of a list of `size` entries (Up, Down, Page Up,
// Page Down, Home, End, a drag of the scroll bar's thumb); nullopt for other events.
// Rows are 1-based; the result is 0 only for an empty list.
std::optional<int> movedHighlight(const rt::Event& e, int highlight, int size, int pageRows);
// Where the scroll thumb of such a list stands for its highlight, 0 to 100.
int thumbFor(int highlight, int size);
// The Ctrl and Shift keys pressed alone, which a window with a marking list alerts: every
// other key typed on a list reaches the program as the list's alert key already.
const std::vector<int>& markingKeys();

struct ExportEntry {
  std::string field;    // the field's name, as the header line writes it
  std::string picture;  // the picture it is written through
  bool mark = false;
};

// The multiple selection of one list: the same rules for the all fields list and the
// export fields list.
class MarkedList {
 public:
  std::vector<ExportEntry> entries;
  int highlight = 0;  // 1-based; 0 none
  int anchor = 0;     // where the last single or toggling selection was made; 0 none

  int size() const { return static_cast<int>(entries.size()); }
  ExportEntry* highlighted() { return highlight >= 1 && highlight <= size() ? &entries[highlight - 1] : nullptr; }

  // A plain click: the row becomes highlighted and the anchor, and the only one marked.
  void click(int row);
  // Ctrl click, the Ctrl key, the space bar: the highlighted entry becomes the anchor and
  // its mark turns over.
  void toggle();
  // Shift click, the Shift key, Shift with a moving key: from the anchor to the highlighted
  // entry marked, the rest not; without an anchor, a plain click on the highlighted entry.
  void extend();
  // Applies one event of the list's control (a click, a key, a moving event); false when
  // the event is not one of them (a right click, another key).
  bool apply(const rt::Event& e, int pageRows);

  // The list's rows (one column, the names) with their marks, and its highlight.
  void show(rt::Window& w, int control) const;
};

}  // namespace shell
