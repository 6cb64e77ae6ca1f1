/*
 * Turns window events into highlight moves and multiple selection for lists held wholly in memory.
 * An event enters through apply, which sorts it into a click, a key or a plain move, and changes
 * the highlight, the anchor and the marks that the entries carry. Clicks and Shift moves set the
 * highlight first and the marks after, since ranges are measured to the highlight. Nothing reaches
 * the window until show is called.
 */
#include "shell/csv_lists.h"

#include <algorithm>

namespace shell {
namespace {

namespace k = rt::key;

// Shift with a moving key: where the highlight goes before the range is marked.
enum class Goes { Up, Down, PageUp, PageDown, First, Last };
struct ShiftMove {
  int key;
  Goes goes;
};
constexpr ShiftMove kShiftMoves[] = {
    {k::Shift | k::Up, Goes::Up},         {k::Shift | k::Down, Goes::Down},
    {k::Shift | k::PgUp, Goes::PageUp},   {k::Shift | k::PgDn, Goes::PageDown},
    {k::Shift | k::Home, Goes::First},    {k::Shift | k::End, Goes::Last},
    {k::Ctrl | k::Shift | k::Home, Goes::First}, {k::Ctrl | k::Shift | k::End, Goes::Last},
};

// The target may overshoot, as the clamp pulls it back: from row 3, a page up of 10 gives -7,
// hence row 1. The empty list returns early because clamp needs its upper bound to be at least 1.
int moved(Goes goes, int highlight, int size, int pageRows) {
  if (size <= 0) return 0;
  int to = highlight;
  switch (goes) {
    case Goes::Up: to = highlight - 1; break;
    case Goes::Down: to = highlight + 1; break;
    case Goes::PageUp: to = highlight - pageRows; break;
    case Goes::PageDown: to = highlight + pageRows; break;
    case Goes::First: to = 1; break;
    case Goes::Last: to = size; break;
  }
  return std::clamp(to, 1, size);
}

}  // namespace

std::optional<int> movedHighlight(const rt::Event& e, int highlight, int size, int pageRows) {
  switch (e.kind) {
    case rt::EventKind::ScrollUp: return moved(Goes::Up, highlight, size, pageRows);
    case rt::EventKind::ScrollDown: return moved(Goes::Down, highlight, size, pageRows);
    case rt::EventKind::PageUp: return moved(Goes::PageUp, highlight, size, pageRows);
    case rt::EventKind::PageDown: return moved(Goes::PageDown, highlight, size, pageRows);
    case rt::EventKind::ScrollTop: return moved(Goes::First, highlight, size, pageRows);
    case rt::EventKind::ScrollBottom: return moved(Goes::Last, highlight, size, pageRows);
    case rt::EventKind::ScrollDrag:
      if (size <= 0) return 0;
      // Maps 0 to the first row and 100 to the last: with 5 rows, 50 gives 1 + 4 * 50 / 100 = 3.
      return 1 + (size - 1) * std::clamp(e.x, 0, 100) / 100;
    default: return std::nullopt;
  }
}

// The size test also keeps a list of one entry from dividing by zero.
int thumbFor(int highlight, int size) { return size > 1 && highlight > 1 ? (highlight - 1) * 100 / (size - 1) : 0; }

const std::vector<int>& markingKeys() {
  static const std::vector<int> keys{k::CtrlKey, k::ShiftKey};
  return keys;
}

void MarkedList::click(int row) {
  if (row < 1 || row > size()) return;
  highlight = anchor = row;
  for (int i = 1; i <= size(); ++i) entries[i - 1].mark = i == row;
}

void MarkedList::toggle() {
  ExportEntry* e = highlighted();
  if (!e) return;
  anchor = highlight;
  e->mark = !e->mark;
}

// The anchor stays put, so repeated calls re-span from it: with anchor 3, highlight 5 marks 3 to
// 5, then highlight 2 marks 2 to 3.
void MarkedList::extend() {
  if (!highlighted()) return;
  if (anchor < 1 || anchor > size()) {
    click(highlight);
    return;
  }
  const int from = std::min(anchor, highlight), to = std::max(anchor, highlight);
  for (int i = 1; i <= size(); ++i) entries[i - 1].mark = i >= from && i <= to;
}

bool MarkedList::apply(const rt::Event& e, int pageRows) {
  if (e.kind == rt::EventKind::NewSelection) {
    if (e.key == k::MouseRight) return false;
    // Ctrl is tested before Shift, so a click with both toggles.
    if (e.key & k::Ctrl) {
      highlight = std::clamp(e.row, 0, size());
      toggle();
    } else if (e.key & k::Shift) {
      highlight = std::clamp(e.row, 0, size());
      extend();
    } else {
      click(e.row);
    }
    return true;
  }
  if (e.kind == rt::EventKind::AlertKey) {
    if (e.key == k::CtrlKey || e.key == k::Space) {
      toggle();
      return true;
    }
    if (e.key == k::ShiftKey) {
      extend();
      return true;
    }
    for (const ShiftMove& m : kShiftMoves)
      if (m.key == e.key) {
        highlight = moved(m.goes, highlight, size(), pageRows);
        extend();
        return true;
      }
    return false;
  }
  if (auto to = movedHighlight(e, highlight, size(), pageRows)) {
    // Marks and anchor stay as they are, so a later Shift selection still starts from the old
    // anchor.
    highlight = *to;
    return true;
  }
  return false;
}

void MarkedList::show(rt::Window& w, int control) const {
  std::vector<rt::ListRow> rows;
  rows.reserve(entries.size());
  for (const ExportEntry& e : entries) {
    rt::ListRow r;
    r.cells.push_back(e.field);
    r.marked = e.mark;
    rows.push_back(std::move(r));
  }
  w.setRows(control, std::move(rows), highlight);
  w.setThumb(control, thumbFor(highlight, size()));
}

}  // namespace shell
