/*
 * Keeps in memory what a program would show on a screen, writes changes as text lines to a
 * transcript, and lets a driver look at the result. Calls from the program update the windows and
 * queue requests; the driver reads copies of both and removes a request with answered(). One mutex
 * guards this state, and the private helpers that take no lock expect their caller to hold it.
 * Texts that leave the screen are collected in shown_, many of them parked first in left_,
 * replaced_ or closed_, and shownTexts() joins all of these with what is on screen now.
 */
#include "runtime/headless/headless_presenter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "runtime/value/codepage.h"
#include "runtime/value/fonts.h"
#include "runtime/window/event.h"

namespace rt {
namespace {

// The codes are single bits, so a request can combine them. The order here is the order in which
// buttonList() names them.
constexpr std::array<std::pair<int, const char*>, 8> kButtons{{
    {button::Ok, "Ok"}, {button::Yes, "Yes"}, {button::No, "No"}, {button::Abort, "Abort"},
    {button::Retry, "Retry"}, {button::Ignore, "Ignore"}, {button::Cancel, "Cancel"}, {button::Help, "Help"},
}};

}  // namespace

const char* messageIconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Exclamation: return "exclamation";
    case MessageIcon::Question: return "question";
    case MessageIcon::Information: return "information";
    case MessageIcon::Hand: return "hand";
    case MessageIcon::SystemLogo: return "logo";
    case MessageIcon::None: break;
  }
  return "none";
}

namespace {

// Buttons Yes and No together give "Yes|No"; no known bit gives an empty string.
std::string buttonList(int buttons) {
  std::string s;
  for (auto [code, n] : kButtons)
    if (buttons & code) s += (s.empty() ? "" : "|") + std::string(n);
  return s;
}

// Kinds whose text is something shown, worth a transcript line.
bool showsText(ControlKind k) {
  // This limits only the lines written when a window opens; setControl() writes a changed text for
  // a control of whatever kind.
  switch (k) {
    case ControlKind::Prompt: case ControlKind::String: case ControlKind::Entry: case ControlKind::Text:
    case ControlKind::Spin: case ControlKind::Combo: case ControlKind::DropList: case ControlKind::Button:
    case ControlKind::Check: case ControlKind::Option: case ControlKind::Progress:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A caption from a definition is UTF-8, the program's own texts are code-page bytes;
// either way the code page's bytes are the ones translated.
std::string shownText(const WindowProps& window, const ControlProps& c) {
  // The control's own font name decides; an empty one falls back to the window's font. Texts in
  // other faces are returned untouched.
  if (!isSymbolFace(c.font.name.empty() ? window.font.name : c.font.name)) return c.text;
  // Plain ASCII has the same bytes in both encodings, so only a text with high bytes needs the
  // test below.
  const bool high = std::any_of(c.text.begin(), c.text.end(), [](char ch) { return (ch & 0x80) != 0; });
  // A text that survives the trip from UTF-8 to the code page and back unchanged is taken as
  // UTF-8; otherwise its bytes are already the code page's.
  if (high && toUtf8(fromUtf8(c.text)) == c.text) return symbolTextToUtf8(fromUtf8(c.text));
  return symbolTextToUtf8(c.text);
}

// Keeps a text on one transcript line: quotes and backslashes are escaped, a newline becomes \n
// and a tab \x09. Bytes from 32 up, high ones included, pass through as they are.
std::string quoted(const std::string& text) {
  std::string s = "\"";
  // Unsigned, because a high byte read as a negative char would pass the test for control
  // characters below.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c == '\n') {
      s += "\\n";
    } else if (c < 32) {
      // Four characters and the terminator fit.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      s += buf;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"";
}

// Turns a caption with accelerator marks into the text a user reads: "&Save && Exit" becomes "Save
// & Exit". A single "&" is dropped, also at the end, and outer spaces are trimmed.
std::string plainCaption(const std::string& caption) {
  std::string s;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // The increment consumes the second "&" too, so that it is not taken for a mark of its own.
      if (i + 1 < caption.size() && caption[i + 1] == '&') s += caption[++i];
      continue;
    }
    s += caption[i];
  }
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  // The last non-space is sure to exist here, since a first one was found.
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Expects one button's code; a combination of several matches no entry and gives "?".
const char* buttonName(int code) {
  for (auto [c, n] : kButtons)
    if (c == code) return n;
  return "?";
}

// The inverse of buttonName(), ignoring case. The sizes are compared first because std::equal
// reads as many characters from the name as the table entry has.
std::optional<int> buttonFromName(const std::string& name) {
  for (auto [c, n] : kButtons) {
    const std::string b = n;
    if (b.size() == name.size() &&
        std::equal(b.begin(), b.end(), name.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); }))
      return c;
  }
  return std::nullopt;
}

// Only the request member that kind selects was filled in, so id, thread and description must be
// read through kind.
RequestId HeadlessPresenter::Pending::id() const {
  switch (kind) {
    case Kind::Message: return message.id;
    case Kind::File: return file.id;
    case Kind::Popup: return popup.id;
    case Kind::Printer: return printer.id;
  }
  return 0;
}

ThreadNo HeadlessPresenter::Pending::thread() const {
  switch (kind) {
    case Kind::Message: return message.thread;
    case Kind::File: return file.thread;
    case Kind::Popup: return popup.thread;
    case Kind::Printer: return printer.thread;
  }
  return 0;
}

std::string HeadlessPresenter::Pending::describe() const {
  switch (kind) {
    case Kind::Message: return "message box " + quoted(message.caption) + " " + quoted(message.text);
    case Kind::File: return "file dialog " + quoted(file.title);
    case Kind::Popup: return "pop-up menu";
    case Kind::Printer: return "printer dialog " + quoted(printer.title);
  }
  return "";
}

// Without a map of its own the object refers to one shared empty map, so callers need no null
// check.
const ControlDefs::Map& ControlDefs::map() const {
  static const Map none;
  return map_ ? *map_ : none;
}

// Copy on write: objects that shared the map go on seeing it as it was. Use the returned reference
// at once, since a later edit may replace the map.
ControlDefs::Map& ControlDefs::edit() {
  // Every map is made writable (here or in defsFor); a map no one else holds is written
  // in place, any other copied first.
  if (!map_ || map_.use_count() > 1) map_ = std::make_shared<Map>(map());
  return *map_;
}

// The stream is referred to, not owned, and must outlive the presenter.
HeadlessPresenter::HeadlessPresenter(std::ostream& transcript) : out_(transcript) {}

// Takes no lock: its callers hold m_ already, which keeps the lines of one event together.
void HeadlessPresenter::line(const std::string& text) { out_ << text << '\n'; }

std::string HeadlessPresenter::name(const ShownWindow& w) const {
  return "#" + std::to_string(w.id) + " " + quoted(w.props.title);
}

void HeadlessPresenter::note(const std::string& text) {
  std::lock_guard lock(m_);
  line(text);
}

void HeadlessPresenter::flush() {
  std::lock_guard lock(m_);
  out_.flush();
}

// Picks a new active window only when the present one is gone or blocked. First choice is an
// unblocked window lying directly over it, then the unblocked window opened last, and 0 when every
// window is blocked. Run it after windows_ holds the new state.
void HeadlessPresenter::reactivate() {
  auto it = windows_.find(active_);
  if (it != windows_.end() && !it->second.props.blocked) return;
  // A window blocked by a modal window of its thread hands the activation to that one.
  if (it != windows_.end())
    for (const auto& [id, w] : windows_)
      if (w.below == active_ && !w.props.blocked) {
        active_ = id;
        return;
      }
  active_ = 0;
  // Starting from 0 means a window needs an order above 0 to be chosen.
  long best = 0;
  for (const auto& [id, w] : windows_)
    if (!w.props.blocked && w.order > best) {
      best = w.order;
      active_ = id;
    }
}

// ---------------------------------------------------------------- Presenter

void HeadlessPresenter::openWindow(const WindowOpening& w) {
  std::lock_guard lock(m_);
  ShownWindow& s = windows_[w.id];
  s.id = w.id;
  s.thread = w.thread;
  s.below = w.below;
  s.def = w.def;
  s.props = w.props;
  // Grows with each opening; windows(), latest() and reactivate() all tell the newest window by
  // it.
  s.order = nextOrder_++;
  for (const auto& c : w.controls) s.controls[c.number] = c;
  s.defs = defsFor(w);
  line("open " + name(s) + " thread " + std::to_string(w.thread));
  // Only the lines leave out hidden and empty controls; the controls themselves are all kept
  // above.
  for (const auto& [n, c] : s.controls)
    if (showsText(c.kind) && !c.hidden && !c.text.empty())
      line("  #" + std::to_string(n) + " " + kindName(c.kind) + " " + quoted(shownText(s.props, c)));
  if (!s.props.wallpaper.empty())
    line("  wallpaper " + quoted(s.props.wallpaper) + (s.props.tiled ? " tiled" : " stretched"));
  if (!s.props.blocked) active_ = w.id;  // a new window takes the activation
}

// Every defined control the window opened with; shared with the windows opened from the
// same definition with all its controls.
ControlDefs HeadlessPresenter::defsFor(const WindowOpening& w) {
  if (!w.def) return {};
  // The definition numbers its controls from 1 to count; a higher number belongs to a control that
  // was added outside it.
  const int count = w.def->count();
  // With five controls defined and number 3 destroyed before the opening, this counts four, and
  // the window gets a map of its own without number 3.
  const auto defined = std::count_if(w.controls.begin(), w.controls.end(),
                                     [count](const ControlProps& c) { return c.number <= count; });
  if (defined != count) {  // some destroyed before it opened
    ControlDefs own;
    for (const auto& c : w.controls)
      if (c.number <= count) own.edit()[c.number] = w.def->control(c.number);
    return own;
  }
  // Keyed by the definition's address, which a later definition may get again once this one is
  // freed. The entry is therefore trusted only while its weak pointer still leads to this very
  // definition.
  SharedDefs& shared = sharedDefs_[w.def.get()];
  if (!shared.map || shared.def.lock() != w.def) {
    auto map = std::make_shared<ControlDefs::Map>();
    for (int n = 1; n <= count; ++n) map->emplace(n, w.def->control(n));
    shared = {w.def, std::move(map)};
  }
  return ControlDefs(shared.map);
}

// An unknown id is ignored. When the active window closes, the window below it is made active
// directly: it is still blocked at this moment, so reactivate() would pass it over.
void HeadlessPresenter::closeWindow(WindowId id) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  line("close " + name(it->second));
  // What it showed last stays among the texts shown: the window is kept as it was, and
  // its texts gathered only when asked for.
  const WindowId below = it->second.below;
  // The moved-from entry stays in the map until the erase below, so the transcript line and the id
  // below were taken from it first.
  closed_.push_back(std::move(it->second));
  if (closed_.size() > kClosedKept) foldClosed();
  windows_.erase(it);
  // No window counts as reported any more, so takeActivation() will announce whichever becomes
  // active next.
  if (focused_ == id) focused_ = 0;
  // The caller's window takes the activation back from the modal window over it.
  // (It is unblocked right after this.)
  if (active_ == id && windows_.count(below))
    active_ = below;
  else
    reactivate();
}

// Compares the new properties with the stored ones and writes a line for what differs, so the
// stored ones may be replaced only at the end.
void HeadlessPresenter::setWindow(WindowId id, const WindowProps& props) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  WindowProps& old = it->second.props;
  const std::string who = "#" + std::to_string(id);
  if (props.title != old.title) {
    line("title " + who + " " + quoted(props.title));
    // The new title needs no entry, since shownTexts() reads it from the window itself.
    shown_.insert(old.title);
  }
  if (props.wallpaper != old.wallpaper || props.tiled != old.tiled)
    line("wallpaper " + who + " " + quoted(props.wallpaper) + (props.tiled ? " tiled" : " stretched"));
  // A zone beyond the old count is new and replaces nothing. Going from "a", "b" to "a", "c", "d"
  // writes zones 2 and 3 and keeps "b" among the texts shown.
  for (size_t z = 0; z < props.status.size(); ++z)
    if (z >= old.status.size() || props.status[z] != old.status[z]) {
      line("status " + who + "." + std::to_string(z + 1) + " " + quoted(props.status[z]));
      if (z < old.status.size()) shown_.insert(old.status[z]);
    }
  if (props.icon != old.icon) line("icon " + who + " " + quoted(props.icon));
  if (props.cursor != old.cursor) line("cursor " + who + " " + quoted(props.cursor));
  if (props.blocked != old.blocked) line((props.blocked ? "block " : "unblock ") + who);
  if (props.minimum != old.minimum)
    line("minimum " + who + " " + std::to_string(props.minimum.w) + "x" + std::to_string(props.minimum.h));
  old = props;
  // Comes after the assignment, because it decides by the new blocked state.
  reactivate();
}

void HeadlessPresenter::setControl(WindowId id, const ControlProps& props) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  // A number not seen before gets a default entry here, and the differences are then taken against
  // that.
  ControlProps& old = it->second.controls[props.number];
  // Must be worked out before keepLeft(), which swaps the old text away and leaves an unrelated
  // one in its place.
  const bool newText = props.text != old.text;
  // A text that leaves the screen stays among the texts shown (its storage goes with it).
  if (!old.hidden && !old.text.empty() && (props.hidden || newText)) keepLeft(it->second.props, old);
  // Without a transcript the lines are not made: a list's side panel changes at every move.
  if (!writing()) {
    // This also overwrites the leftover text that keepLeft() may have put into the stored control,
    // so neither path may leave without it.
    old = props;
    return;
  }
  const std::string who = "#" + std::to_string(id) + "." + std::to_string(props.number);
  if (newText) line("text " + who + " " + quoted(shownText(it->second.props, props)));
  if (props.hidden != old.hidden) line((props.hidden ? "hide " : "show ") + who);
  if (props.disabled != old.disabled) line((props.disabled ? "disable " : "enable ") + who);
  if (props.checked != old.checked) line((props.checked ? "check " : "uncheck ") + who);
  if (props.view != old.view)
    line("view " + who + " " + std::to_string(props.view.width) + "x" + std::to_string(props.view.height) + " at " +
         std::to_string(props.view.x) + "," + std::to_string(props.view.y));
  if (props.picture != old.picture)
    line("picture " + who + " " +
         (props.picture.empty() ? std::string("none")
                                : std::to_string(props.picture.width) + "x" + std::to_string(props.picture.height)));
  if (props.at != old.at)
    line("move " + who + " " + std::to_string(props.at.x) + "," + std::to_string(props.at.y) + "," +
         std::to_string(props.at.w) + "," + std::to_string(props.at.h));
  old = props;
}

// Stores the control's state and its definition. edit() gives this window a map of its own first
// if the map is shared, so other windows from the same definition do not see the new control.
void HeadlessPresenter::createControl(WindowId id, const ControlDef& def, const ControlProps& props) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  it->second.controls[props.number] = props;
  it->second.defs.edit()[props.number] = def;
  line("create #" + std::to_string(id) + "." + std::to_string(props.number) + " " + kindName(def.kind));
}

void HeadlessPresenter::destroyControl(WindowId id, int number) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  auto c = it->second.controls.find(number);
  // Recorded before the erase, while the text and its font are still there.
  if (c != it->second.controls.end() && !c->second.hidden && !c->second.text.empty())
    shown_.insert(shownText(it->second.props, c->second));
  it->second.controls.erase(number);
  // The check avoids copying a shared map when there is nothing to erase from it.
  if (it->second.defs.count(number)) it->second.defs.edit().erase(number);
  it->second.lists.erase(number);
  line("destroy #" + std::to_string(id) + "." + std::to_string(number));
}

// Replaces what a list shows. A change of selection alone writes just the summary line, while
// changed rows are written out one by one.
void HeadlessPresenter::setList(WindowId id, int control, const ListContents& contents) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  ListContents& old = it->second.lists[control];
  // Compared now because the old rows are moved away further down.
  const bool rowsChanged = old.rows != contents.rows;
  if ((rowsChanged || old.selected != contents.selected) && writing())
    line("rows #" + std::to_string(id) + "." + std::to_string(control) + " " + std::to_string(contents.rows.size()) +
         " selected " + std::to_string(contents.selected));
  // What the rows show, cells apart by "|", so that a transcript reads like the screen.
  // The cells stay on screen until the next change, where shownTexts() finds them; the
  // rows they replace join the texts shown.
  if (rowsChanged) {
    // Testing writing() in the condition skips building the lines altogether when there is no
    // transcript.
    for (size_t r = 0; r < contents.rows.size() && writing(); ++r) {
      std::string shown;
      for (size_t c = 0; c < contents.rows[r].cells.size(); ++c) {
        // A copy, since only the transcript drops the padding: cells "Ann  " and "Oslo" in the
        // first row give 1 "Ann|Oslo", while the stored cells keep their spaces.
        std::string cell = contents.rows[r].cells[c];
        while (!cell.empty() && cell.back() == ' ') cell.pop_back();
        shown += (c ? "|" : "") + cell;
      }
      line("  " + std::to_string(r + 1) + " " + quoted(shown));
    }
    // The page is shared with the window, not copied.
    keepReplaced(std::move(old.rows));
    old.rows = contents.rows;
  }
  old.selected = contents.selected;
  old.thumb = contents.thumb;
  old.scrollBar = contents.scrollBar;
  if (old.icons != contents.icons) old.icons = contents.icons;
}

// Kept as it was, and gathered into the texts shown only when asked for or when many piled
// up: the fields beside a list change at every move. The text's storage is exchanged for
// that of a text forgotten earlier, which the control's new text is then copied into.
void HeadlessPresenter::keepLeft(const WindowProps& window, ControlProps& c) {
  // A text in a symbol face can be translated only while its font is known, and left_ keeps bare
  // texts, so this one is translated and recorded at once.
  if (isSymbolFace(c.font.name.empty() ? window.font.name : c.font.name)) {
    shown_.insert(shownText(window, c));
    return;
  }
  // Slots from leftCount_ on hold forgotten texts whose storage is free for use; the vector grows
  // only when there are none.
  if (leftCount_ == left_.size()) left_.emplace_back();
  // Afterwards c.text holds a forgotten text, so the caller must assign the control anew.
  left_[leftCount_++].swap(c.text);
  if (leftCount_ > kLeftKept) foldLeft();
}

void HeadlessPresenter::foldLeft() {
  // Only the first leftCount_ entries count. The vector keeps its size, so that the slots can be
  // used again.
  shown_.insert(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(leftCount_));
  leftCount_ = 0;
}

// Kept as they were, and gathered into the texts shown only when asked for or when many
// pages piled up: a list that pages on replaces all its rows at every move.
void HeadlessPresenter::keepReplaced(ListRows rows) {
  if (rows.empty()) return;
  // Counted before the move, which may leave rows empty. The limit goes by rows rather than pages,
  // as pages differ in length.
  replacedRows_ += rows.size();
  replaced_.push_back(std::move(rows));
  if (replacedRows_ > kReplacedRowsKept) foldReplaced();
}

void HeadlessPresenter::foldReplaced() {
  // Cells are recorded with their trailing spaces, unlike in the transcript.
  for (const auto& rows : replaced_)
    for (const auto& row : rows) shown_.insert(row.cells.begin(), row.cells.end());
  dropReplaced();
}

// Pages no longer kept go back to their window, which fills their storage again.
void HeadlessPresenter::dropReplaced() {
  // Pages and row count are reset together; a count left behind would make keepReplaced() fold too
  // early.
  replaced_.clear();
  replacedRows_ = 0;
}

// Records the program's choice of control without writing a line. It does not touch focused_,
// which concerns windows.
void HeadlessPresenter::focus(WindowId id, int control) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.focus = control;
}

// The request waits in pending_ until the driver answers it or the program withdraws it; the call
// itself does not wait for the answer.
void HeadlessPresenter::showMessage(const MessageRequest& r) {
  std::lock_guard lock(m_);
  Pending p;
  p.kind = Pending::Kind::Message;
  p.message = r;
  pending_.push_back(p);
  line("message " + quoted(r.caption) + " " + quoted(r.text) + " buttons " + buttonList(r.buttons) + " default " +
       buttonName(r.defaultButton) + " icon " + messageIconName(r.icon));
  // Recorded at once, so that both texts are still found after the box is answered.
  shown_.insert(r.caption);
  shown_.insert(r.text);
}

void HeadlessPresenter::showFileDialog(const FileDialogRequest& r) {
  std::lock_guard lock(m_);
  Pending p;
  p.kind = Pending::Kind::File;
  p.file = r;
  pending_.push_back(p);
  line(std::string(r.save ? "save" : "open") + " dialog " + quoted(r.title) + " filter " + quoted(r.filter) +
       (r.startName.empty() ? "" : " name " + quoted(r.startName)));
}

void HeadlessPresenter::showPopup(const PopupRequest& r) {
  std::lock_guard lock(m_);
  Pending p;
  p.kind = Pending::Kind::Popup;
  p.popup = r;
  pending_.push_back(p);
  std::string items;
  for (const auto& i : r.items) {
    if (!items.empty()) items += " | ";
    // A separator shows as "-". Otherwise "~" marks a disabled item, followed by "+" or "-" for a
    // checkable one: a disabled, checked "Grid" reads "~+Grid".
    items += i.separator ? "-" : (i.disabled ? "~" : "") + std::string(i.checkable ? (i.checked ? "+" : "-") : "") + i.text;
  }
  line("popup " + quoted(items));
}

void HeadlessPresenter::showPrintDialog(const PrintDialogRequest& r) {
  std::lock_guard lock(m_);
  Pending p;
  p.kind = Pending::Kind::Printer;
  p.printer = r;
  pending_.push_back(p);
  line("printer dialog " + quoted(r.title) + " printer " + quoted(r.printer));
}

// Takes back a request that no longer needs an answer. The line is written even when no such
// request is waiting.
void HeadlessPresenter::withdraw(RequestId id) {
  std::lock_guard lock(m_);
  std::erase_if(pending_, [id](const Pending& p) { return p.id() == id; });
  line("withdrawn request " + std::to_string(id));
}

void HeadlessPresenter::setBusy(bool on) {
  std::lock_guard lock(m_);
  busy_ = on;
  line(on ? "busy on" : "busy off");
}

void HeadlessPresenter::beep() {
  std::lock_guard lock(m_);
  ++beeps_;
  line("beep");
}

void HeadlessPresenter::setDefaultIcon(const std::string& icon) {
  std::lock_guard lock(m_);
  defaultIcon_ = icon;
  line("default icon " + quoted(icon));
}

void HeadlessPresenter::setClipboard(const std::string& text) {
  std::lock_guard lock(m_);
  clipboard_ = text;
  line("clipboard " + quoted(text));
}

void HeadlessPresenter::platformRequest(const std::string& what) {
  std::lock_guard lock(m_);
  platform_.push_back(what);
  line("platform " + quoted(what));
}

void HeadlessPresenter::programEnded(int exitCode) {
  std::lock_guard lock(m_);
  exit_ = exitCode;
  line("end " + std::to_string(exitCode));
}

// ---------------------------------------------------------------- for the driver

std::vector<HeadlessPresenter::ShownWindow> HeadlessPresenter::windows() const {
  std::lock_guard lock(m_);
  std::vector<ShownWindow> out;
  for (const auto& [id, w] : windows_) out.push_back(w);
  // Sorted by opening, oldest first, since the map's own order says nothing about it;
  // windowTitled() relies on this.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  return out;
}

// Returns a copy made under the lock, so the caller can read it while the program goes on changing
// the window.
std::optional<HeadlessPresenter::ShownWindow> HeadlessPresenter::window(WindowId id) const {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return std::nullopt;
  return it->second;
}

// Takes no lock itself: windows() does so and returns copies, and the mutex must not be locked
// twice.
std::optional<HeadlessPresenter::ShownWindow> HeadlessPresenter::windowTitled(const std::string& title) const {
  std::optional<ShownWindow> found;
  for (const auto& w : windows())  // the latest opened wins
    if (w.props.title == title) found = w;
  return found;
}

// Blocked windows count too, unlike in reactivate(); 0 when no window is open.
WindowId HeadlessPresenter::latest() const {
  std::lock_guard lock(m_);
  const ShownWindow* last = nullptr;
  for (const auto& [id, w] : windows_)
    if (!last || w.order > last->order) last = &w;
  return last ? last->id : 0;
}

// Null both for an unknown window and for one opened without a definition.
std::shared_ptr<const WindowDef> HeadlessPresenter::definition(WindowId id) const {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.def;
}

// The seq of the properties last stored for the control; 0 when the window or the control is
// unknown.
uint64_t HeadlessPresenter::controlSeq(WindowId id, int control) const {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return 0;
  auto c = it->second.controls.find(control);
  return c == it->second.controls.end() ? 0 : c->second.seq;
}

WindowId HeadlessPresenter::active() const {
  std::lock_guard lock(m_);
  return active_;
}

// Accepts a blocked window as well; the next reactivate() then moves the activation on from it.
void HeadlessPresenter::activate(WindowId id) {
  std::lock_guard lock(m_);
  if (windows_.count(id)) active_ = id;
}

// Reports a change of the active window once: with window 3 newly active the first call returns 3
// and the next nothing. A change that is undone between two calls goes unreported.
std::optional<WindowId> HeadlessPresenter::takeActivation() {
  std::lock_guard lock(m_);
  if (active_ == 0 || active_ == focused_) return std::nullopt;
  focused_ = active_;
  return active_;
}

std::vector<HeadlessPresenter::Pending> HeadlessPresenter::pending() const {
  std::lock_guard lock(m_);
  return pending_;
}

// Only removes the request and writes how it was answered; it does not pass the answer to the
// program.
void HeadlessPresenter::answered(RequestId id, const std::string& how) {
  std::lock_guard lock(m_);
  std::erase_if(pending_, [id](const Pending& p) { return p.id() == id; });
  line("answer " + how);
}

int HeadlessPresenter::beeps() const {
  std::lock_guard lock(m_);
  return beeps_;
}

bool HeadlessPresenter::busy() const {
  std::lock_guard lock(m_);
  return busy_;
}

std::string HeadlessPresenter::clipboard() const {
  std::lock_guard lock(m_);
  return clipboard_;
}

std::string HeadlessPresenter::defaultIcon() const {
  std::lock_guard lock(m_);
  return defaultIcon_;
}

std::vector<std::string> HeadlessPresenter::platformRequests() const {
  std::lock_guard lock(m_);
  return platform_;
}

namespace {

// Every text the window shows now: title, status zones, visible control texts, cells.
template <typename Add>
void screenTexts(const HeadlessPresenter::ShownWindow& w, Add add) {
  add(w.props.title);
  // Whatever is collected here for an open window is collected in the same way from a closed one.
  for (const auto& z : w.props.status) add(z);
  for (const auto& [n, c] : w.controls)
    if (!c.hidden && !c.text.empty()) add(shownText(w.props, c));
  for (const auto& [n, l] : w.lists)
    for (const auto& row : l.rows)
      for (const auto& cell : row.cells) add(cell);
}

}  // namespace

void HeadlessPresenter::sawWindow(const ShownWindow& w) {
  screenTexts(w, [this](const std::string& t) { shown_.insert(t); });
}

void HeadlessPresenter::foldClosed() {
  for (const auto& w : closed_) sawWindow(w);
  closed_.clear();
}

// Gathers the parked texts into a copy instead of folding them, since a const call must leave the
// members as they are.
std::vector<std::string> HeadlessPresenter::shownTexts() const {
  std::lock_guard lock(m_);
  std::unordered_set<std::string> kept = shown_;
  kept.insert(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(leftCount_));
  for (const auto& rows : replaced_)
    for (const auto& row : rows) kept.insert(row.cells.begin(), row.cells.end());
  for (const auto& w : closed_) screenTexts(w, [&kept](const std::string& t) { kept.insert(t); });
  std::vector<std::string> out(kept.begin(), kept.end());
  // Appended after the set was copied out, so a text on screen now can appear more than once in
  // the result.
  for (const auto& [id, w] : windows_) screenTexts(w, [&out](const std::string& t) { out.push_back(t); });
  for (const auto& p : pending_)
    if (p.kind == Pending::Kind::Message) {
      // Added again from the waiting requests, because forgetShown() may have cleared the entries
      // made when the box was shown.
      out.push_back(p.message.caption);
      out.push_back(p.message.text);
    }
  return out;
}

// What is on screen is not copied: shownTexts() reads it where it stands.
void HeadlessPresenter::forgetShown() {
  std::lock_guard lock(m_);
  // Cleared along with the parked texts, so that none of them can come back through a later fold.
  shown_.clear();
  closed_.clear();
  leftCount_ = 0;  // their storage stays for the texts that leave next
  dropReplaced();
}

// Empty until programEnded() was called, which tells a running program from one that ended with
// code 0.
std::optional<int> HeadlessPresenter::exitCode() const {
  std::lock_guard lock(m_);
  return exit_;
}

// The driver's counterpart of focus(), with the same effect on the stored window.
void HeadlessPresenter::setFocus(WindowId id, int control) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.focus = control;
}

}  // namespace rt

namespace rt {

// Stores what the driver typed without a transcript line. When the program later sends the same
// text back, setControl() sees no change of text and writes no text line either.
void HeadlessPresenter::typed(WindowId id, int control, const std::string& text) {
  std::lock_guard lock(m_);
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  auto c = it->second.controls.find(control);
  if (c != it->second.controls.end()) c->second.text = text;
}

}  // namespace rt
