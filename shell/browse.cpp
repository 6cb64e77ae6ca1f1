// The browse's events: the refresh that follows the sort order, the list's selection, its
// pop-up menu and keys, the update buttons with their request codes, and select.
#include "shell/browse.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/records/tagfile.h"

namespace shell {
namespace {

// The file whose record the last picker of this thread handed back; nullptr none.
thread_local const rt::Layout* tHandedBack = nullptr;

std::vector<const rt::Layout*> filesOf(const BrowseSetup& s) {
  std::vector<const rt::Layout*> files = s.files;
  const auto listed = [&](const rt::Layout* l) { return std::find(files.begin(), files.end(), l) != files.end(); };
  if (s.file && !listed(s.file)) files.push_back(s.file);
  // Without its own use the tag file would be opened and closed for every row.
  if (s.tagTable != 0 && !listed(&rec::TagFile_)) files.push_back(&rec::TagFile_);
  return files;
}

const BrowseSetup& checked(const BrowseSetup& s) {
  if (!s.file) throw std::logic_error(s.procedure + ": a browse needs the file it lists");
  return s;
}

bool bindable(rt::ControlKind k) {
  switch (k) {
    case rt::ControlKind::Entry: case rt::ControlKind::String: case rt::ControlKind::Text:
    case rt::ControlKind::Spin: case rt::ControlKind::Combo: case rt::ControlKind::DropList:
      return true;
    default:
      return false;
  }
}

}  // namespace

Column markColumn(int icon, int unmarked) {
  Column c;
  c.mark = true;
  c.markIcon = icon;
  c.unmarkedIcon = unmarked;
  return c;
}

Browse::Browse(BrowseSetup setup)
    : Procedure(setup.procedure, setup.label, filesOf(checked(setup))),
      setup_(std::move(setup)),
      view_(dataFile(*setup_.file)) {
  if (setup_.orders.empty()) setup_.orders.push_back(SortOrder{nullptr, {Locator::None}});
  orders_.resize(setup_.orders.size());
}

Browse::~Browse() = default;

rt::DataFile& Browse::file() const {
  if (!file_) file_ = &dataFile(*setup_.file);
  return *file_;
}

// ---------------------------------------------------------------- opening

void Browse::resolveControls() {
  using K = rt::ControlKind;
  list_ = required(setup_.list, {K::List});
  sheet_ = required(setup_.sheet, {K::Sheet});
  const auto button = [&](const std::string& equate) { return required(equate, {K::Button}); };
  const BrowseButtons& b = setup_.buttons;
  button_ = {button(b.insert), button(b.change), button(b.remove), button(b.copy), button(b.select),
             button(b.close), button(b.tag), button(b.untag), button(b.tagAll), button(b.untagAll),
             button(b.nextTag), button(b.prevTag), button(b.showTagged)};
  needRecord_ = {button_.change, button_.remove, button_.copy, button_.select, button_.tag, button_.untag,
                 button_.tagAll, button_.untagAll, button_.nextTag, button_.prevTag};
  for (const std::string& e : setup_.needRecord) needRecord_.push_back(required(e));
  std::erase(needRecord_, 0);
  entries_.clear();
  for (const SortOrder& o : setup_.orders) entries_.push_back(required(o.parts.entry, {K::Entry}));
  if (setup_.popup)
    for (const std::string& equate : *setup_.popup)
      if (equate != "-") button(equate);
}

void Browse::windowOpened() {
  bindRecordFields();
  columnPictures();
  rt::Window& w = window();
  if (!setup_.icons.empty()) w.setListIcons(list_, setup_.icons);
  if (!setup_.message.empty()) w.setStatus(1, setup_.message);
  if (button_.showTagged) w.setText(button_.showTagged, "Sho&w Tagged");
  if (button_.select && setup_.selectOnlyWhenPicking) {
    w.setHidden(button_.select, !selectMode());
    if (selectMode()) w.setDefault(button_.select);
  }
  enableForRows();
  if (selectMode()) tHandedBack = nullptr;
}

// The controls that show a field of the listed record (the locator entries among them)
// are bound to it through their own picture.
void Browse::bindRecordFields() {
  rt::Window& w = window();
  rt::Record& r = file().rec;
  for (int n = w.firstControl(); n >= 1 && n <= w.def().count(); ++n) {
    const rt::ControlDef& d = w.def().control(n);
    if (d.use.empty() || !bindable(d.kind)) continue;
    if (const rt::Field* f = rt::findField(r.layout(), d.use))
      w.bind(n, rt::bindField(r, *f, d.picture.empty() ? std::string(f->picture) : d.picture));
  }
}

// ---------------------------------------------------------------- the refresh

int Browse::currentOrder() {
  const int tab = sheet_ ? std::max(1, std::atoi(window().text(sheet_).c_str())) : 1;
  return std::clamp(orderOfTab(tab), 1, static_cast<int>(setup_.orders.size()));
}

void Browse::orderChanged(bool first) {
  orders_[order_ - 1].locator.clear();
  keepStops();
  thumb_ = 0;
  // A picker starts at the key values its caller left; a step locator keeps its field.
  const Locator kind = order().parts.locator;
  if ((first && selectMode() && !setup_.selectFromTop) || kind == Locator::Step || kind == Locator::None) return;
  if (const rt::Field* f = locatorField()) {
    if (f->type == rt::FieldType::String) file().rec.setString(*f, "");
    else file().rec.setNumber(*f, rt::Decimal());
  }
}

void Browse::beforeRefresh() {
  if (failed_) return;
  const int chosen = currentOrder();
  const bool first = order_ == 0;
  const bool changed = chosen != order_;
  if (changed) {
    order_ = chosen;
    orderChanged(first);
  }
  if (changed || refreshForced()) {
    const bool had = !first && rereadHighlighted();
    if (first) {
      if (selectMode() && !setup_.selectFromTop) {
        resetAtKeyValues();
      } else {
        setUpView();
        refill(Refill::FromStart);
      }
    } else if (changed) {
      // The highlighted record stays highlighted, now in the new order.
      if (had) resetAtRecord(true);
      else resetAtKeyValues();
    } else {
      // Same order: the rows are read again, so a list that regains the focus shows what
      // others changed meanwhile.
      rebuild(had);
    }
    prepareStops();
    listReloaded();
  }
  copyRow();
  window().setThumb(list_, thumb_);
  locatorIntoField();
}

// `reread`: the highlighted record was read again into the buffer just now. Starting at
// the record itself, not at its key's first record, keeps the same one of records with
// equal keys highlighted.
void Browse::rebuild(bool reread) {
  if (setup_.rebuildAtHighlighted && reread) resetAtRecord(true);
  else refillKeepingPage();
}

// ---------------------------------------------------------------- events

void Browse::takeEvent(const rt::Event& e) {
  if (e.kind == rt::EventKind::CloseWindow || e.kind == rt::EventKind::CloseDown) closing();
  if (e.kind == rt::EventKind::Sized) {
    // The procedure's resizer moves the controls now; a list that shows another number
    // of rows than its page holds is filled again for its new size.
    otherEvent(e);
    if (!rows_.empty() && (pageSize() != pageShown_ || setup_.rebuildAtHighlighted)) {
      rebuild(setup_.rebuildAtHighlighted && rereadHighlighted());
      postNewSelection();
    }
    return;
  }
  if (e.control != 0 && e.control == list_) {
    listEvent(e);
    return;
  }
  if (e.control != 0 && e.control == sheet_) {
    switch (e.kind) {
      case rt::EventKind::Accepted: case rt::EventKind::NewSelection: case rt::EventKind::TabChanging:
      case rt::EventKind::Selected:
        refresh();
        return;
      default:
        break;
    }
  }
  if (e.kind == rt::EventKind::Accepted && e.control != 0) {
    if (order_ > 0 && e.control == entries_[static_cast<size_t>(order_ - 1)]) return entryAccepted();
    if (buttonEvent(e.control)) return;
  }
  otherEvent(e);
}

void Browse::listEvent(const rt::Event& e) {
  using K = rt::EventKind;
  switch (e.kind) {
    case K::NewSelection:
      newSelection(e);
      return;
    case K::ScrollUp: case K::ScrollDown: case K::PageUp: case K::PageDown: case K::ScrollTop: case K::ScrollBottom:
      scroll(e.kind);
      return;
    case K::ScrollDrag:
      drag(e.x);
      return;
    case K::AlertKey:
      listKey(e.key);
      postNewSelection();
      return;
    default:
      otherEvent(e);
  }
}

void Browse::newSelection(const rt::Event& e) {
  selectionPosted_ = false;
  if (e.key == rt::key::MouseRight) return popupMenu();
  if (!rows_.empty()) {
    selected_ = std::clamp(window().selectedRow(list_), 1, rowCount());
    copyRow();
    if (order().parts.stops != Stops::None) stopsThumb();
  }
  window().setScrollBar(list_, rowCount() >= pageSize());
  refresh();
}

void Browse::postNewSelection() {
  if (selectionPosted_ || !windowOpen()) return;
  selectionPosted_ = true;
  window().post(rt::EventKind::NewSelection, list_);
}

void Browse::press(int control) {
  if (control && window().exists(control) && !window().disabled(control))
    window().post(rt::EventKind::Accepted, control);
}

// The menu lists the buttons it stands for, by their captions; a disabled button's item
// is shown disabled. Choosing an item presses its button.
void Browse::popupMenu() {
  std::vector<int> buttons;
  if (setup_.popup) {
    for (const std::string& equate : *setup_.popup) buttons.push_back(equate == "-" ? -1 : window().byEquate(equate));
  } else {
    for (int b : {button_.insert, button_.change, button_.remove}) buttons.push_back(b);
    std::erase(buttons, 0);
    if ((button_.copy || button_.select) && !buttons.empty()) buttons.push_back(-1);
    for (int b : {button_.copy, button_.select})
      if (b) buttons.push_back(b);
  }
  std::string text;
  std::vector<int> chosen;  // by item number
  // The items that act on the highlighted record are greyed on an empty list, also where
  // their buttons stay enabled (a picker's select button).
  const auto needsRow = [&](int b) {
    return b == button_.change || b == button_.remove || b == button_.copy || b == button_.select;
  };
  for (int b : buttons) {
    if (b == 0) continue;
    if (!text.empty()) text += "|";
    if (b < 0) {
      text += "-";
      continue;
    }
    if (window().disabled(b) || (rows_.empty() && needsRow(b))) text += "~";
    text += window().text(b);
    chosen.push_back(b);
  }
  if (chosen.empty()) return;
  const int item = rt::popup(text);
  if (item >= 1 && item <= static_cast<int>(chosen.size())) press(chosen[static_cast<size_t>(item - 1)]);
}

void Browse::listKey(int key) {
  namespace k = rt::key;
  if (key == k::Insert) return press(button_.insert);
  if (rows_.empty()) return;  // only Insert acts on an empty list
  if (key == k::Delete) return press(button_.remove);
  if (key == (k::Ctrl | k::Enter) || (key == k::Enter && setup_.enterChanges)) return press(button_.change);
  if (key == k::MouseLeft2) {
    if (selectMode() && setup_.doubleClickSelects && button_.select) return press(button_.select);
    return press(button_.change);
  }
  typed(key);
}

bool Browse::buttonEvent(int control) {
  const auto& b = button_;
  if (control == b.insert) update(rt::RequestInsert);
  else if (control == b.copy) update(rt::RequestInsert, true);
  else if (control == b.change) update(rt::RequestChange);
  else if (control == b.remove) update(rt::RequestDelete);
  else if (control == b.select) selectPressed();
  else if (control == b.close) closeWith(rt::ResponseCancelled);
  else if (control == b.tag) tagOne(true);
  else if (control == b.untag) tagOne(false);
  else if (control == b.tagAll) tagAll(true);
  else if (control == b.untagAll) tagAll(false);
  else if (control == b.nextTag) nextTag(+1);
  else if (control == b.prevTag) nextTag(-1);
  else if (control == b.showTagged) toggleShowTagged();
  else return false;
  return true;
}

// ---------------------------------------------------------------- the update form

void Browse::clearForInsert() { file().rec.clear(); }

// `request` is RequestInsert, RequestChange or RequestDelete; a copy inserts with the
// highlighted record in the buffer, so that the form starts as its copy.
void Browse::update(int32_t request, bool copy) {
  if (!setup_.updateForm) return;
  if (request == rt::RequestInsert && !copy) clearForInsert();
  else if (!rereadHighlighted()) return vanished();
  view_.close();
  const int32_t answer = call(setup_.updateForm, request, false);
  setUpView();
  if (answer == rt::ResponseCompleted && request == rt::RequestDelete) {
    if (selected_ >= 1 && selected_ <= rowCount()) rows_.erase(rows_.begin() + (selected_ - 1));
    pageMade_.reset();
    refill(Refill::KeepPage);
  } else if (answer == rt::ResponseCompleted) {
    resetAtRecord();  // the form left the saved record in the buffer
  } else {
    refill(Refill::KeepPage);
  }
  prepareStops();
  listReloaded();
  postNewSelection();
  window().select(list_);
  restoreRequest();
  setResponse(rt::ResponseCancelled);
  updated(request, answer);
  refresh();
}

// On an empty list the select button still answers 1, handing back a cleared buffer.
void Browse::select() {
  if (rows_.empty()) {
    chosen_ = 0;
    setResponse(rt::ResponseCompleted);
    window().post(rt::EventKind::CloseWindow);
    return;
  }
  if (!rereadHighlighted()) return vanished();
  chosen_ = file().pointer();
  setResponse(rt::ResponseCompleted);
  window().post(rt::EventKind::CloseWindow);
}

// The highlighted record is no longer in the file (another station deleted it): the action
// is not taken, and the list is read again where it stands, as after a delete.
void Browse::vanished() {
  if (selected_ >= 1 && selected_ <= rowCount()) rows_.erase(rows_.begin() + (selected_ - 1));
  pageMade_.reset();
  refill(Refill::KeepPage);
  postNewSelection();
}

void Browse::enableForRows() {
  rt::Window& w = window();
  const bool empty = rows_.empty();
  const bool formless = !setup_.updateForm;
  for (int b : needRecord_) {
    bool off = empty;
    // The select button works in select mode only, and there also on an empty list.
    if (b == button_.select) off = !selectMode();
    if (b == button_.change || b == button_.remove || b == button_.copy) off = off || formless;
    w.setDisabled(b, off);
  }
  // A button that would call an update form not yet built stays disabled.
  if (button_.insert) w.setDisabled(button_.insert, formless);
  if (order_ > 0)
    if (const int entry = entries_[static_cast<size_t>(order_ - 1)]) w.setDisabled(entry, empty);
}

// A picker hands back the chosen record, or else the highlighted one, as it is in the
// file: never a mixture of a row and a typed locator, which a refresh after the choice
// leaves in the buffer. An empty list hands back a cleared buffer.
void Browse::closing() {
  if (!selectMode()) return;
  tHandedBack = nullptr;
  if (failed_) return;
  const bool chosen = response() == rt::ResponseCompleted && chosen_ != 0 && file().getByPointer(chosen_);
  if (chosen || rereadHighlighted()) tHandedBack = setup_.file;
  else clearRecord();
}

bool handedBack(const rt::Layout& file) { return tHandedBack == &file; }

int32_t Browse::highlightedPointer() const {
  if (rows_.empty()) return 0;
  return rows_[static_cast<size_t>(std::clamp(selected_, 1, rowCount()) - 1)].pointer;
}

bool Browse::rereadHighlighted() {
  if (rows_.empty()) return false;
  if (windowOpen()) selected_ = window().selectedRow(list_);
  selected_ = std::clamp(selected_, 1, rowCount());
  view_.watch();
  return file().getByPointer(rows_[static_cast<size_t>(selected_ - 1)].pointer);
}

}  // namespace shell
