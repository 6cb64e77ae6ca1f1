// The scenario driver: between the lines it waits until the program rests (every program
// thread waits for input), then acts as the user or checks what the screen shows.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "runtime/headless/headless_presenter.h"
#include "runtime/headless/scenario.h"
#include "runtime/headless/tee_presenter.h"
#include "runtime/window/popup.h"
#include "runtime/value/codepage.h"
#include "runtime/value/date.h"
#include "runtime/window/program.h"
#include "runtime/value/gcc_restrict.h"

namespace rt {
namespace {

using Shown = HeadlessPresenter::ShownWindow;
using Pending = HeadlessPresenter::Pending;

std::string lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which bytes above 127 are
  // where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What the screen shows compared with a scenario's text, character for character: the
// program's own texts are code-page bytes, captions from definitions and scenario texts
// UTF-8; trailing blanks do not count.
std::string asUtf8(const std::string& shown) {
  // A text that comes back unchanged from the round trip is taken as UTF-8 already; any other is
  // read as code-page bytes and converted.
  return toUtf8(fromUtf8(shown)) == shown ? shown : toUtf8(shown);
}
bool sameText(const std::string& shown, const std::string& written) {
  return rtrim(asUtf8(shown)) == rtrim(written);
}

bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes; 0xE2 >> 4 is
    // 0xe, so three. A continuation byte such as 0x80 fits no pattern, gives 0 and is refused.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // A sequence cut off by the end of the text fails here, before the inner loop could read past
    // it.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += n;
  }
  return true;
}

ZR_GCC12_RESTRICT_QUIET_BEGIN
std::string buttonNames(int buttons) {
  std::string s;
  // Each button is one bit, so the names come out in ascending order of code: buttons 5 gives the
  // names of codes 1 and 4 with a bar between them.
  for (int code = 1; code <= 128; code <<= 1)
    if (buttons & code) s += (s.empty() ? "" : "|") + std::string(buttonName(code));
  return s;
}
ZR_GCC12_RESTRICT_QUIET_END

// A failed line: the run stops with this message.
struct Failure {
  // Holds no line number: runScenario puts it in front when the failure comes from a line of the
  // scenario.
  std::string message;
};

// Kinds whose text is a caption rather than a value the user types.
bool captioned(ControlKind k) {
  // findControl matches captions by this, so that a value standing in an entry is not mistaken for
  // the control's name. A kind not listed counts as captioned.
  switch (k) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Combo:
    case ControlKind::DropList: case ControlKind::List: case ControlKind::Progress: case ControlKind::Option:
      return false;
    default:
      return true;
  }
}

// The kinds a prompt can name. Buttons are missing on purpose of the search in findControl: a
// prompt followed by a button and then an entry means the entry.
bool takesInput(ControlKind k) {
  switch (k) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Check:
    case ControlKind::Option: case ControlKind::Combo: case ControlKind::DropList: case ControlKind::List:
      return true;
    default:
      return false;
  }
}

// Carries out one scenario line at a time. run() sets line_, end_ and windowTitle_, and the
// handlers read their operands from these through word(), is() and count(). Most actions take the
// same path: targetWindow() copies the window's state, requireFree() refuses one the user could
// not reach, findControl() resolves the name, focusOn() moves the focus and deliver() sends the
// event. Anything that goes wrong is thrown as a Failure and ends the run.
class Driver {
 public:
  Driver(Program& program, HeadlessPresenter& presenter, ScenarioOptions options)
      : prog_(program), pres_(presenter), options_(options) {}

  void run(const ScenarioLine& line);
  void settle();  // until the program rests with no activation to hand on
  void requireEnded();
  // Set by "expect exit N". The number is compared in runScenario, once the program's exit code is
  // known.
  std::optional<int> expectedExit;

 private:
  // Throws for a missing word, so the handlers can read their operands without checking first. The
  // case is kept, since most operands are texts to compare exactly.
  const std::string& word(size_t i) const {
    if (i >= line_->words.size()) throw Failure{"the line is incomplete"};
    return line_->words[i];
  }
  // False past the end of the line, so that optional words can be probed.
  bool quotedAt(size_t i) const { return i < line_->quotedWord.size() && line_->quotedWord[i]; }
  size_t count() const { return end_; }
  // A quoted word is never a keyword: choose "tab" in a list means a choice called tab, while
  // choose tab means the form for tabs. Pass w in lower case, as only the line's word is lowered.
  bool is(size_t i, const char* w) const { return i < end_ && !quotedAt(i) && lower(line_->words[i]) == w; }

  // Returns a copy. What the program or the presenter changes afterwards does not show in it, so
  // take a new one after settle().
  Shown targetWindow();
  int findControl(const Shown& w, size_t at, bool forInput);
  void requireFree(const Shown& w);
  void deliver(const Shown& w, Event e);
  void focusOn(const Shown& w, int control);

  void chooseTab(const Shown& w, int tab);
  void press();
  void type();
  void choose();
  void keyPress(size_t at);
  int nextFocus(const Shown& w, int dir);
  void click(int mouseKey);
  void answer();
  void wait();
  void awaitRest();
  void waitForFile();
  void expect();
  void expectControl(const Shown& w, int control, size_t at);
  void expectList(const Shown& w, int control, size_t at);
  void expectMessage();
  void expectFile();
  void drag();

  Program& prog_;
  HeadlessPresenter& pres_;
  ScenarioOptions options_;
  // Null until the first run(), then left on the last line run, which is what awaitRest() names.
  const ScenarioLine* line_ = nullptr;
  size_t end_ = 0;              // words before an "in window" suffix
  std::string windowTitle_;     // from the suffix; empty: the active window
};

// However long the program takes: a busy machine is no failure, and a run that never
// rests is ended by whoever started it. It says once that it still waits.
void Driver::awaitRest() {
  // This limit decides when the notice is written, not when the run gives up.
  if (prog_.waitIdle(std::chrono::seconds(options_.restSeconds))) return;
  std::string busy = "scenario: the program has not come to rest after " + std::to_string(options_.restSeconds) +
                     " s; still waiting";
  if (line_) busy += " after line " + std::to_string(line_->number);
  std::cerr << busy << std::endl;
  // The hour is just the length of one wait; the loop ends when the program rests.
  while (!prog_.waitIdle(std::chrono::hours(1))) {
  }
}

void Driver::settle() {
  // GainFocus can set the program to work again, and it may then open or close windows and so
  // change the activation once more. Hence each round waits anew, and the bound catches windows
  // that keep activating one another.
  for (int round = 0; round < 1000; ++round) {
    awaitRest();
    // Asked before ended(), so that a program that both failed and ended is reported as failed.
    if (!prog_.failure().empty()) throw Failure{"the program failed: " + prog_.failure()};
    if (prog_.ended()) return;
    auto gained = pres_.takeActivation();
    if (gained) {
      prog_.deliver(*gained, Event{EventKind::GainFocus});
      continue;
    }
    // Reached once no activation is left to hand on, so the callback sees the screen as the next
    // line will find it. A program that has ended returns above without it.
    if (options_.atEveryRest) options_.atEveryRest();
    return;
  }
  throw Failure{"the windows keep changing their activation"};
}

// Gathers into one message what the program could be waiting for: open requests, the active window
// and the waiting threads. Whoever reads the transcript can then see which answer or action the
// scenario lacks.
void Driver::requireEnded() {
  settle();
  if (prog_.ended()) return;
  std::string what = "the program waits for input that the scenario does not give";
  for (const auto& p : pres_.pending()) what += "; " + p.describe() + " is open";
  // 0 stands for no active window.
  if (WindowId a = pres_.active()) {
    if (auto w = pres_.window(a)) what += "; the active window is #" + std::to_string(a) + " " + quoted(w->props.title);
  }
  for (const auto& s : prog_.waiting()) what += "; " + s;
  throw Failure{what};
}

// The title from an "in window" suffix decides; without one it is the active window.
Shown Driver::targetWindow() {
  if (!windowTitle_.empty()) {
    auto w = pres_.windowTitled(windowTitle_);
    if (!w) throw Failure{"no window " + quoted(windowTitle_) + " is open"};
    return *w;
  }
  const WindowId a = pres_.active();
  auto w = pres_.window(a);
  if (!w) throw Failure{"no window is open"};
  return *w;
}

// Call before acting in a window. A dialog open in the window's own thread keeps the user out of
// it, while one of another thread does not.
void Driver::requireFree(const Shown& w) {
  if (w.props.blocked) throw Failure{"window " + quoted(w.props.title) + " is blocked by a window over it"};
  for (const auto& p : pres_.pending())
    if (p.thread() == w.thread) throw Failure{"a " + p.describe() + " waits for an answer"};
}

// The tab's number among the tabs of its sheet, which is what the sheet takes and shows.
int tabNumber(const Shown& w, int tab) {
  // The definitions are ordered by control number, so the tabs are counted in that order, the
  // given one included. With tabs 5, 9 and 12 on sheet 4, tab 9 gives 2. The tab must have a
  // definition, or at() throws.
  const int sheet = w.defs.at(tab).parent;
  int number = 0;
  for (const auto& [k, d] : w.defs)
    if (d.parent == sheet && d.kind == ControlKind::Tab) {
      ++number;
      if (k == tab) break;
    }
  return number;
}

// Hidden itself, or on a tab that is not its sheet's current one: out of sight, as on the
// screen.
bool hiddenNow(const Shown& w, int n) {
  if (w.controls.at(n).hidden) return true;
  // Climbs from the parent up through the containers. For a control on tab 9, the second tab of
  // sheet 4, a sheet text of "1" means another tab is in front and the control is out of sight.
  // Starting at the parent means that a tab asked about itself is not hidden merely for not being
  // the current one.
  for (int p = w.defs.count(n) ? w.defs.at(n).parent : 0; p != 0 && w.defs.count(p); p = w.defs.at(p).parent) {
    const ControlDef& d = w.defs.at(p);
    if (d.kind == ControlKind::Tab && w.controls.count(d.parent) &&
        w.controls.at(d.parent).text != std::to_string(tabNumber(w, p)))
      return true;
  }
  return false;
}

// Resolves a word to a control number: #N by number, ?NAME by equate, otherwise by use name,
// caption or tip, and last by the prompt in front of an input control. Quoting switches off the
// first two forms, so a caption beginning with # can still be written. With forInput the control
// must also be visible and enabled; expectations pass false, as they may ask about a hidden one.
int Driver::findControl(const Shown& w, size_t at, bool forInput) {
  const std::string& name = word(at);
  auto usable = [&](int n) {
    const ControlProps& c = w.controls.at(n);
    return !forInput || (!c.hidden && !c.disabled);
  };
  int found = 0;
  if (!quotedAt(at) && name.size() > 1 && name[0] == '#') {
    found = std::atoi(name.c_str() + 1);
    // Back to 0, so that an unknown number ends in the message below instead of a failing at().
    if (!w.controls.count(found)) found = 0;
  } else if (!quotedAt(at) && name.size() > 1 && name[0] == '?') {
    for (const auto& [n, d] : w.defs)
      if (lower(d.equate) == lower(name)) found = n;
  } else {
    for (const auto& [n, d] : w.defs)
      if (!found && !d.use.empty() && lower(d.use) == lower(name)) found = n;
    // A usable control first; then any, so that a disabled one is named as such.
    // A check box's text is its value; its caption is in its definition.
    auto caption = [&](int n, const ControlProps& c) {
      return c.kind == ControlKind::Check && w.defs.count(n) ? w.defs.at(n).text : c.text;
    };
    // The first pass takes usable controls, captions before tips; the second takes any. With two
    // buttons captioned OK, the first of them disabled, the second one is found. Without forInput
    // every control is usable and the first pass settles it.
    for (bool any : {false, true}) {
      for (const auto& [n, c] : w.controls)
        if (!found && captioned(c.kind) && c.kind != ControlKind::Prompt && plainCaption(caption(n, c)) == name &&
            (any || usable(n)))
          found = n;
      for (const auto& [n, c] : w.controls)
        if (!found && !c.tip.empty() && c.tip == name && (any || usable(n))) found = n;
    }
    // A prompt names the input control that follows it.
    for (const auto& [n, c] : w.controls) {
      if (found || c.kind != ControlKind::Prompt || plainCaption(c.text) != name) continue;
      // Walks upward by control number from the prompt: with prompt 3, image 4 and entry 5 the
      // prompt's caption finds 5. Usability is not asked here, so a disabled entry is reported
      // below and not passed over for the next one.
      for (auto it = w.controls.upper_bound(n); it != w.controls.end(); ++it)
        if (takesInput(it->second.kind)) {
          found = it->first;
          break;
        }
    }
  }
  if (!found) throw Failure{"window " + quoted(w.props.title) + " has no control " + name};
  // Comes after the whole search, so that the message can tell a control that cannot be used from
  // one that does not exist.
  if (!usable(found)) {
    const ControlProps& c = w.controls.at(found);
    throw Failure{"control " + name + " is " + (c.hidden ? "hidden" : "disabled")};
  }
  return found;
}

// Typed and chosen text reaches the program as the desktop hands it over: in the stored
// code page, and no longer than the control takes (typing stops there).
void Driver::deliver(const Shown& w, Event e) {
  if (e.kind == EventKind::Edit) {
    // Converted before it is cut, because maxLength counts stored bytes: a letter that takes two
    // bytes in UTF-8 and one in the code page must count as one.
    e.text = typedText(e.text);
    auto c = w.controls.find(e.control);
    // A maxLength of 0 means no limit.
    if (c != w.controls.end() && c->second.maxLength > 0 && e.text.size() > c->second.maxLength)
      e.text.resize(c->second.maxLength);
    // The presenter learns of the text before the program gets the event. The other way round, a
    // text the program sets in reply could be overwritten by the typed one.
    pres_.typed(w.id, e.control, e.text);
  }
  prog_.deliver(w.id, std::move(e));
}

void Driver::focusOn(const Shown& w, int control) {
  // The focus is read from the copy in w, so nothing is sent for a control that had the focus when
  // the copy was made.
  if (w.focus == control) return;
  pres_.setFocus(w.id, control);
  deliver(w, Event{EventKind::Focus, control});
}

// A tab is chosen through its sheet, which takes the tab's number among its tabs.
void Driver::chooseTab(const Shown& w, int tab) {
  // For tab 9, the second tab of sheet 4, the event names control 4 and row 2.
  Event e{EventKind::NewSelection, w.defs.at(tab).parent};
  e.row = tabNumber(w, tab);
  deliver(w, e);
}

// What a press sends depends on the kind of control: Accepted for buttons, items, regions and
// images, an edited value for check boxes and radios, a new selection for tabs.
void Driver::press() {
  Shown w = targetWindow();
  requireFree(w);
  const int n = findControl(w, 1, true);
  const ControlProps& c = w.controls.at(n);
  switch (c.kind) {
    case ControlKind::Button:
      // The focus moves first, so the program hears that another control was left before it hears
      // of the press.
      focusOn(w, n);
      deliver(w, Event{EventKind::Accepted, n});
      break;
    // These are accepted without taking the focus, so the control the user was in keeps it.
    case ControlKind::Item: case ControlKind::Region: case ControlKind::Image:
      deliver(w, Event{EventKind::Accepted, n});
      break;
    case ControlKind::Check: {
      focusOn(w, n);
      Event e{EventKind::Edit, n};
      // An empty text means unchecked, so a press turns "" into "1" and any other value back into
      // "".
      e.text = c.text.empty() ? "1" : "";
      // Tells which state of the control the edit is based on, here the one in the copy of the
      // window.
      e.seq = c.seq;
      deliver(w, e);
      break;
    }
    case ControlKind::Radio: {
      const ControlDef& d = w.defs.at(n);
      // A radio holds no value of its own. The press becomes an edit of the option it belongs to,
      // which receives the focus, the text and its own sequence number.
      const int option = d.parent;
      if (!w.controls.count(option)) throw Failure{"radio " + word(1) + " belongs to no option"};
      focusOn(w, option);
      Event e{EventKind::Edit, option};
      // Without a value the caption serves as one: a radio with the text "&Yes" sends "Yes".
      e.text = d.value.empty() ? plainCaption(d.text) : d.value;
      e.seq = w.controls.at(option).seq;
      deliver(w, e);
      break;
    }
    case ControlKind::Tab:
      chooseTab(w, n);
      break;
    default:
      throw Failure{"control " + word(1) + " cannot be pressed"};
  }
}

// The typed text replaces the whole content of the control; nothing is added to what stood there.
// Read-only controls are refused here, since findControl checks just for hidden and disabled ones.
void Driver::type() {
  if (!is(2, "into")) throw Failure{"write: type \"text\" into CONTROL"};
  Shown w = targetWindow();
  requireFree(w);
  const int n = findControl(w, 3, true);
  const ControlProps& c = w.controls.at(n);
  if (c.readOnly) throw Failure{"control " + word(3) + " is read-only"};
  focusOn(w, n);
  Event e{EventKind::Edit, n};
  e.text = word(1);
  e.seq = c.seq;
  deliver(w, e);
}

// The second word picks the form: popup, nothing, tab or row, each ending in its own return.
// Anything else, quoted words included, is a choice for a drop list or combo.
void Driver::choose() {
  if (is(1, "popup")) {
    auto pend = pres_.pending();
    // Searched from the back because pending() gives the oldest first, and the newest menu is the
    // one the user sees on top. The vector is a copy, so the iterator stays good after answered()
    // removes the request from the presenter.
    auto it = std::find_if(pend.rbegin(), pend.rend(), [](const Pending& p) { return p.kind == Pending::Kind::Popup; });
    if (it == pend.rend()) throw Failure{"no pop-up menu is open"};
    const std::string& what = word(2);
    int code = 0;
    // Bare digits are the choice code itself; quoted digits are looked up as the text of an item.
    if (!quotedAt(2) && !what.empty() && std::all_of(what.begin(), what.end(), ::isdigit)) {
      code = std::atoi(what.c_str());
    } else {
      for (size_t i = 0; i < it->popup.items.size(); ++i)
        if (!it->popup.items[i].separator && plainCaption(it->popup.items[i].text) == what)
          code = popupChoice(it->popup.items, i);
      if (!code) throw Failure{"the pop-up menu has no item " + quoted(what)};
    }
    prog_.answer(it->id(), DialogAnswer{code, std::nullopt});
    pres_.answered(it->id(), "popup " + std::to_string(code));
    return;
  }
  if (is(1, "nothing")) {  // the pop-up menu is dismissed
    auto pend = pres_.pending();
    auto it = std::find_if(pend.rbegin(), pend.rend(), [](const Pending& p) { return p.kind == Pending::Kind::Popup; });
    if (it == pend.rend()) throw Failure{"no pop-up menu is open"};
    // Code 0 tells the program that the menu was closed without a choice.
    prog_.answer(it->id(), DialogAnswer{0, std::nullopt});
    pres_.answered(it->id(), "popup 0");
    return;
  }
  if (is(1, "tab")) {
    Shown w = targetWindow();
    requireFree(w);
    const int n = findControl(w, 2, true);
    if (w.controls.at(n).kind != ControlKind::Tab) throw Failure{word(2) + " is not a tab"};
    chooseTab(w, n);
    return;
  }
  if (is(1, "row")) {
    if (!is(3, "in")) throw Failure{"write: choose row N in LIST"};
    Shown w = targetWindow();
    requireFree(w);
    const int n = findControl(w, 4, true);
    const auto lit = w.lists.find(n);
    // Stands in for a list that has had no contents yet. It is a named object because rows below
    // is a reference and must not outlive what it refers to.
    const ListRows none;
    const ListRows& rows = lit == w.lists.end() ? none : lit->second.rows;
    int row = 0;
    const std::string& what = word(2);
    // Bare digits are a row number counted from 1; quoted digits are searched for in the cells
    // like any other text.
    if (!quotedAt(2) && !what.empty() && std::all_of(what.begin(), what.end(), ::isdigit)) {
      row = std::atoi(what.c_str());
    } else {
      // Stops after the first row in which any cell matches, and r + 1 turns the index into a row
      // number.
      for (size_t r = 0; r < rows.size() && !row; ++r)
        for (const auto& cell : rows[r].cells)
          if (sameText(cell, what)) row = static_cast<int>(r) + 1;
    }
    // A text found in no row leaves row at 0 and fails here too, with the same message as a number
    // out of range.
    if (row < 1 || row > static_cast<int>(rows.size()))
      throw Failure{"list " + word(4) + " has no row " + what + " (it shows " + std::to_string(rows.size()) + ")"};
    focusOn(w, n);
    Event e{EventKind::NewSelection, n};
    e.row = row;
    // "with Ctrl", "with Shift": a click with those keys held.
    if (is(5, "with")) {
      // The mouse key is filled in just for a click with keys held; a plain choice leaves e.key as
      // it was made. Both names may follow "with", and their bits are joined.
      e.key = key::MouseLeft;
      for (size_t i = 6; i < count(); ++i) {
        if (is(i, "ctrl")) e.key |= key::Ctrl;
        else if (is(i, "shift")) e.key |= key::Shift;
        else throw Failure{"write: choose row N in LIST with Ctrl|Shift"};
      }
    }
    deliver(w, e);
    return;
  }
  // choose "text" in CONTROL: a drop list or combo choice
  if (!is(2, "in")) throw Failure{"write: choose \"choice\" in CONTROL"};
  Shown w = targetWindow();
  requireFree(w);
  const int n = findControl(w, 3, true);
  const ControlDef& d = w.defs.at(n);
  // A drop list takes nothing but its choices, so a text it lacks fails here, compared exactly and
  // with its case. The text for other kinds, such as a combo, goes through unchecked.
  if (d.kind == ControlKind::DropList &&
      std::none_of(d.choices.begin(), d.choices.end(), [&](const std::string& c) { return c == word(1); }))
    throw Failure{"drop list " + word(3) + " offers no " + quoted(word(1))};
  focusOn(w, n);
  Event e{EventKind::Edit, n};
  e.text = word(1);
  e.seq = w.controls.at(n).seq;
  deliver(w, e);
}

// Tab and Shift+Tab move the focus as the desktop does: to the next (or previous) control
// in definition order that takes it, passing over hidden and disabled controls and those
// on a sheet's other tabs.
int Driver::nextFocus(const Shown& w, int dir) {
  const auto shown = [&](int n) {
    // Checks the control and then each container around it. A hidden container hides what is in
    // it, while disabled counts for the control itself only.
    for (int c = n; c > 0; c = w.defs.at(c).parent) {
      const ControlProps& p = w.controls.at(c);
      if (p.hidden || (c == n && p.disabled)) return false;
      const int parent = w.defs.at(c).parent;
      if (w.defs.at(c).kind == ControlKind::Tab && parent > 0) {
        int number = 0;
        for (const auto& [k, d] : w.defs)
          if (d.parent == parent && d.kind == ControlKind::Tab && k <= c) ++number;
        // The sheet's text is the number of its current tab. Counting the tabs up to and including
        // c gives the same number as tabNumber().
        if (std::atoi(w.controls.at(parent).text.c_str()) != number) return false;
      }
    }
    return true;
  };
  const auto takesFocus = [&](int n) {
    switch (w.controls.at(n).kind) {
      case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Check:
      case ControlKind::Option: case ControlKind::Button: case ControlKind::List: case ControlKind::Combo:
      case ControlKind::DropList:
        return shown(n);
      default:
        return false;
    }
  };
  const int count = static_cast<int>(w.controls.size());
  // Takes at most one step per control, so the search ends even when none takes the focus.
  for (int step = 1, n = w.focus; step <= count; ++step) {
    // Steps through 1 to count and wraps at both ends. With 5 controls, forward from 5 gives (5 -
    // 1 + 1 + 5) % 5 + 1 = 1, and back from 1 gives (1 - 1 - 1 + 5) % 5 + 1 = 5. Adding count
    // keeps the left side of % from going negative.
    n = ((n - 1 + dir + count) % count) + 1;
    if (w.controls.count(n) && takesFocus(n)) return n;
  }
  // After a full round the focus stays where it is, and focusOn() then sends nothing.
  return w.focus;
}

void Driver::keyPress(size_t at) {
  auto code = key::parse(word(at));
  if (!code) throw Failure{"no key is called " + quoted(word(at))};
  Shown w = targetWindow();
  requireFree(w);
  // Plain Tab and Shift+Tab move the focus and send no Key event. With "on CONTROL" they are
  // delivered as keys like any other.
  if ((*code == key::Tab || *code == (key::Shift | key::Tab)) && !is(at + 1, "on")) {
    focusOn(w, nextFocus(w, *code == key::Tab ? 1 : -1));
    return;
  }
  // The key goes to the control with the focus, or to the one named after "on", which does not
  // receive the focus by this.
  Event e{EventKind::Key, w.focus};
  if (is(at + 1, "on")) e.control = findControl(w, at + 2, true);
  e.key = *code;
  deliver(w, e);
}

void Driver::click(int mouseKey) {
  Shown w = targetWindow();
  requireFree(w);
  // Control 0 stands for the window itself, as when no control is named.
  Event e{EventKind::Key, 0};
  e.key = mouseKey;
  size_t i = 1;
  // The step past the name is taken only if there is one, so that both "click at 10 20" and "click
  // LIST at 10 20" find "at" in the right place. A control called at has to be quoted.
  if (i < count() && !is(i, "at")) e.control = findControl(w, i++, true);
  if (is(i, "at")) {
    e.x = std::atoi(word(i + 1).c_str());
    e.y = std::atoi(word(i + 2).c_str());
  }
  deliver(w, e);
}

// drag LIST to N: the user drags the list's scroll thumb to N (0 to 100) and lets go.
void Driver::drag() {
  if (!is(2, "to")) throw Failure{"write: drag LIST to N"};
  Shown w = targetWindow();
  requireFree(w);
  const int n = findControl(w, 1, true);
  if (w.controls.at(n).kind != ControlKind::List) throw Failure{word(1) + " is not a list"};
  // The thumb's position travels in x, and the focus is left alone.
  Event e{EventKind::ScrollDrag, n};
  e.x = std::atoi(word(3).c_str());
  deliver(w, e);
}

void Driver::answer() {
  // A copy of the requests: the iterators below stay usable after answered() has removed the
  // request. Each form searches from the back and so answers the newest dialog of its kind.
  auto pend = pres_.pending();
  if (is(1, "printer")) {
    auto it =
        std::find_if(pend.rbegin(), pend.rend(), [](const Pending& p) { return p.kind == Pending::Kind::Printer; });
    if (it == pend.rend()) throw Failure{"no printer dialog is open"};
    DialogAnswer a;
    if (!is(2, "cancel")) {
      a.code = 1;
      a.path = word(2);
    }
    prog_.answer(it->id(), a);
    // The transcript tells a cancelled dialog by its missing path.
    pres_.answered(it->id(), a.path ? "printer " + quoted(*a.path) : "printer cancel");
    return;
  }
  if (is(1, "file")) {
    auto it = std::find_if(pend.rbegin(), pend.rend(), [](const Pending& p) { return p.kind == Pending::Kind::File; });
    if (it == pend.rend()) throw Failure{"no file dialog is open"};
    DialogAnswer a;
    // Quoted, "cancel" is a file name, because is() passes over quoted words.
    if (!(is(2, "cancel"))) a.path = word(2);
    prog_.answer(it->id(), a);
    pres_.answered(it->id(), a.path ? "file " + quoted(*a.path) : "file cancel");
    return;
  }
  auto it = std::find_if(pend.rbegin(), pend.rend(), [](const Pending& p) { return p.kind == Pending::Kind::Message; });
  if (it == pend.rend()) throw Failure{"no message box is open"};
  auto code = buttonFromName(word(1));
  // The name must be a known button and also one this box offers, which the bit test decides.
  if (!code || !(it->message.buttons & *code))
    throw Failure{"the " + it->describe() + " has no button " + quoted(word(1))};
  prog_.answer(it->id(), DialogAnswer{*code, std::nullopt});
  pres_.answered(it->id(), buttonName(*code));
}

void Driver::wait() {
  if (is(1, "for") && is(2, "file")) {
    waitForFile();
    return;
  }
  std::string amount = word(1);
  // Joins an amount written in two words, so "wait 3 s" is the same as "wait 3s".
  if (count() > 2) amount += word(2);
  size_t digits = 0;
  while (digits < amount.size() && std::isdigit(static_cast<unsigned char>(amount[digits]))) ++digits;
  if (digits == 0) throw Failure{"write: wait 3s, wait 250ms or wait 30 (hundredths)"};
  const long n = std::atol(amount.substr(0, digits).c_str());
  const std::string unit = lower(amount.substr(digits));
  // Hundredths of a second: 3s gives 300, 250ms gives 25 and a bare 30 stays 30. Milliseconds are
  // rounded down, so 5ms gives 0.
  long ticks;
  if (unit == "s") ticks = n * 100;
  else if (unit == "ms") ticks = n / 10;
  else if (unit.empty() || unit == "ticks") ticks = n;
  else throw Failure{"unknown unit " + quoted(unit) + " (s, ms or hundredths)"};
  // The end is fixed once, before any timer fires, so the work the program does between timers
  // does not lengthen the wait.
  const int64_t until = prog_.now() + ticks;
  while (prog_.fireNextTimer(until)) {
    // The program finishes its work on one timer before the next is looked for. A timer it sets
    // meanwhile is therefore fired in this same wait if it falls due in time.
    settle();
    if (prog_.ended()) return;
  }
}

// Real time, until a test outside the program makes the file (in the program's folder)
// once it has done what it does meanwhile (stopped a service, changed the printers): it
// reads this line in the transcript, which is written out first.
void Driver::waitForFile() {
  const std::string file = word(3);
  pres_.flush();
  // Unlike awaitRest(), this gives up after restSeconds. The steady clock is used because it does
  // not jump when the system time is changed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(options_.restSeconds);
  // Being able to open the file is the test for its existence; its contents are not read.
  while (!std::ifstream(file).is_open()) {
    if (std::chrono::steady_clock::now() > until)
      throw Failure{"the file " + quoted(file) + " was not made within " + std::to_string(options_.restSeconds) + " s"};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The parameter at is the index of the word that names the check, and its operands follow. A check
// with an unknown name fails with the list of those there are.
void Driver::expectControl(const Shown& w, int n, size_t at) {
  const ControlProps& c = w.controls.at(n);
  const std::string what = lower(word(at));
  if (what == "shows") {
    // A mark in the symbol face is named by the character it pictures ("→").
    if (!sameText(c.text, word(at + 1)) && rtrim(shownText(w.props, c)) != rtrim(word(at + 1)))
      throw Failure{"control " + word(1) + " shows " + quoted(asUtf8(c.text)) + ", not " + quoted(word(at + 1))};
  } else if (what == "hidden" || what == "visible") {
    // Counts the tabs around the control too, while disabled and checked below are the control's
    // own flags.
    const bool hidden = hiddenNow(w, n);
    if (hidden != (what == "hidden")) throw Failure{"control " + word(1) + " is " + (hidden ? "hidden" : "visible")};
  } else if (what == "disabled" || what == "enabled") {
    if (c.disabled != (what == "disabled"))
      throw Failure{"control " + word(1) + " is " + (c.disabled ? "disabled" : "enabled")};
  } else if (what == "checked" || what == "unchecked") {
    if (c.checked != (what == "checked"))
      throw Failure{"control " + word(1) + " is " + (c.checked ? "checked" : "unchecked")};
  } else if (what == "tip") {
    if (c.tip != word(at + 1)) throw Failure{"control " + word(1) + " has the tip " + quoted(c.tip)};
  } else if (what == "image") {
    // Compared by the file's name: page files live in folders of their own.
    const std::string& name = word(at + 1);
    // The slash keeps the match to a whole file name: "pages/logo.png" matches "logo.png", but
    // "pages/biglogo.png" does not.
    const bool same = c.text == name || (c.text.size() > name.size() && c.text.ends_with("/" + name));
    if (!same) throw Failure{"control " + word(1) + " shows the image " + quoted(c.text)};
  } else if (what == "picture") {
    // "picture W H": a picture of its own that size in pixels; "picture none"
    const std::string has =
        c.picture.empty() ? "none" : std::to_string(c.picture.width) + " " + std::to_string(c.picture.height);
    std::string want = lower(word(at + 1));
    // Joins width and height with one blank, the form has is written in, so "picture 32 16"
    // compares as "32 16".
    if (want != "none" && count() > at + 2) want += " " + word(at + 2);
    if (has != want) throw Failure{"control " + word(1) + " shows the picture " + has};
  } else if (what == "rows") {
    const auto lit = w.lists.find(n);
    // A list that has had no contents counts as having 0 rows.
    const size_t have = lit == w.lists.end() ? 0 : lit->second.rows.size();
    if (have != static_cast<size_t>(std::atol(word(at + 1).c_str())))
      throw Failure{"list " + word(1) + " shows " + std::to_string(have) + " rows"};
  } else if (what == "selected" || what == "thumb" || what == "scrollbar" || what == "row" || what == "marked") {
    expectList(w, n, at);
  } else if (what == "at") {
    // "at X Y" or "at X Y W H", dialog units
    const int want[4] = {std::atoi(word(at + 1).c_str()), std::atoi(word(at + 2).c_str()),
                         count() > at + 3 ? std::atoi(word(at + 3).c_str()) : c.at.w,
                         count() > at + 4 ? std::atoi(word(at + 4).c_str()) : c.at.h};
    // A width or height left out was filled in from the control itself, so "at X Y" checks the
    // position alone.
    if (c.at != Rect{want[0], want[1], want[2], want[3]})
      throw Failure{"control " + word(1) + " is at " + std::to_string(c.at.x) + " " + std::to_string(c.at.y) + " " +
                    std::to_string(c.at.w) + " " + std::to_string(c.at.h)};
  } else if (what == "focused") {
    // Compared with the focus of the target window, whether or not that window is the active one.
    if (w.focus != n) throw Failure{"control " + word(1) + " does not have the focus (#" + std::to_string(w.focus) + " has)"};
  } else {
    throw Failure{
        "expect CONTROL shows|hidden|visible|disabled|enabled|checked|unchecked|tip|image|picture|rows|selected|thumb|"
        "scrollbar|row|marked|at|focused ..."};
  }
}

// What a list shows: its selected row, its thumb, its scroll bar, a row's cells and icons.
void Driver::expectList(const Shown& w, int n, size_t at) {
  const auto lit = w.lists.find(n);
  // A list without contents is checked as a default one, which has no rows.
  const ListContents none;
  const ListContents& l = lit == w.lists.end() ? none : lit->second;
  const std::string what = lower(word(at));
  const std::string& value = word(at + 1);
  if (what == "selected") {
    if (l.selected != std::atoi(value.c_str()))
      throw Failure{"list " + word(1) + " has row " + std::to_string(l.selected) + " selected"};
  } else if (what == "thumb") {
    if (l.thumb != std::atoi(value.c_str()))
      throw Failure{"the thumb of list " + word(1) + " stands at " + std::to_string(l.thumb)};
  } else if (what == "scrollbar") {
    if (l.scrollBar != (lower(value) == "shown"))
      throw Failure{"the scroll bar of list " + word(1) + " is " + (l.scrollBar ? "shown" : "hidden")};
  } else if (what == "marked") {  // marked 1 3 4 / marked none
    std::string have, want;
    // Builds the numbers of the marked rows in ascending order, counted from 1, and the scenario
    // has to write them in that order: with rows 1 and 3 marked, "1 3" holds and "3 1" does not.
    // The word none adds nothing, so it matches a list with no marks.
    for (size_t r = 0; r < l.rows.size(); ++r)
      if (l.rows[r].marked) have += (have.empty() ? "" : " ") + std::to_string(r + 1);
    for (size_t i = at + 1; i < count(); ++i)
      if (!is(i, "none")) want += (want.empty() ? "" : " ") + word(i);
    if (have != want) throw Failure{"list " + word(1) + " has marked " + (have.empty() ? "none" : have)};
  } else {  // row N shows "text" / row N icons "1 0 3"
    const int r = std::atoi(value.c_str());
    if (r < 1 || r > static_cast<int>(l.rows.size()))
      throw Failure{"list " + word(1) + " has no row " + value + " (it shows " + std::to_string(l.rows.size()) + ")"};
    // Safe to index, as r was checked against 1 and the number of rows just above.
    const ListRow& row = l.rows[static_cast<size_t>(r - 1)];
    std::string cells, icons;
    bool found = false;
    for (size_t c = 0; c < row.cells.size(); ++c) {
      cells += (c ? "|" : "") + rtrim(asUtf8(row.cells[c]));
      // One matching cell is enough; the text need not be the whole row.
      found = found || sameText(row.cells[c], word(at + 3));
      // A cell without an icon entry counts as 0, so three cells with the single icon 1 read "1 0
      // 0".
      icons += (c ? " " : "") + std::to_string(c < row.icons.size() ? row.icons[c] : 0);
    }
    if (is(at + 2, "shows") && !found)
      throw Failure{"row " + value + " of list " + word(1) + " shows " + quoted(cells)};
    if (is(at + 2, "icons") && icons != word(at + 3))
      throw Failure{"row " + value + " of list " + word(1) + " has the icons " + quoted(icons)};
    if (!is(at + 2, "shows") && !is(at + 2, "icons")) throw Failure{"write: expect LIST row N shows|icons \"...\""};
  }
}

// Tries the fixed words in turn, and what matches none of them is taken as a control of the target
// window. A control whose name is one of these words has to be quoted. Nothing here waits for the
// program: runScenario has let it come to rest before the line.
void Driver::expect() {
  if (is(1, "window") || is(1, "active")) {
    auto w = pres_.windowTitled(word(2));
    if (!w) throw Failure{"no window " + quoted(word(2)) + " is open"};
    // The title finds the window, but its id is compared.
    if (is(1, "active") && pres_.active() != w->id) throw Failure{"window " + quoted(word(2)) + " is not active"};
    return;
  }
  if (is(1, "no") && is(2, "window")) {
    if (pres_.windowTitled(word(3))) throw Failure{"window " + quoted(word(3)) + " is open"};
    return;
  }
  if (is(1, "no") && is(2, "message")) {
    for (const auto& p : pres_.pending())
      if (p.kind == Pending::Kind::Message) throw Failure{"a " + p.describe() + " is open"};
    return;
  }
  if (is(1, "message")) return expectMessage();
  if (is(1, "file")) return expectFile();
  if (is(1, "shown")) {
    // Looks back to the last action, because run() forgets the shown texts before each action and
    // not before an expectation.
    const auto texts = pres_.shownTexts();
    if (std::none_of(texts.begin(), texts.end(), [&](const std::string& t) { return sameText(t, word(2)); }))
      throw Failure{"no window showed " + quoted(word(2)) + " since the last action"};
    return;
  }
  if (is(1, "wallpaper")) {
    Shown w = targetWindow();
    const bool tiled = is(3, "tiled");
    // Tiling is compared only if a word follows the name; any word there other than tiled asks for
    // a stretched wallpaper.
    if (w.props.wallpaper != word(2) || (count() > 3 && w.props.tiled != tiled))
      throw Failure{"the wallpaper is " + quoted(w.props.wallpaper) + (w.props.tiled ? " tiled" : " stretched")};
    return;
  }
  if (is(1, "place")) {
    Shown w = targetWindow();
    if (w.props.at.x != std::atoi(word(2).c_str()) || w.props.at.y != std::atoi(word(3).c_str()))
      throw Failure{"the window stands at " + std::to_string(w.props.at.x) + " " + std::to_string(w.props.at.y)};
    return;
  }
  if (is(1, "status")) {
    Shown w = targetWindow();
    const size_t zone = static_cast<size_t>(std::atol(word(2).c_str()));
    // Zones are numbered from 1. One past the last reads as empty, so it can be expected to show
    // "".
    const std::string have = zone >= 1 && zone <= w.props.status.size() ? w.props.status[zone - 1] : std::string();
    if (zone < 1 || !sameText(have, word(3)))
      throw Failure{"status zone " + word(2) + " reads " + quoted(have)};
    return;
  }
  if (is(1, "beeps")) {
    if (pres_.beeps() != std::atoi(word(2).c_str())) throw Failure{"beeps: " + std::to_string(pres_.beeps())};
    return;
  }
  if (is(1, "platform")) {
    const auto reqs = pres_.platformRequests();
    if (std::find(reqs.begin(), reqs.end(), word(2)) == reqs.end())
      throw Failure{"no platform request " + quoted(word(2))};
    return;
  }
  if (is(1, "clipboard")) {
    if (pres_.clipboard() != word(2)) throw Failure{"the clipboard holds " + quoted(pres_.clipboard())};
    return;
  }
  if (is(1, "busy")) {
    if (pres_.busy() != is(2, "on")) throw Failure{std::string("the busy cursor is ") + (pres_.busy() ? "on" : "off")};
    return;
  }
  if (is(1, "exit")) {
    // Kept for runScenario to compare. This line itself checks just that the program has ended.
    expectedExit = std::atoi(word(2).c_str());
    requireEnded();
    return;
  }
  Shown w = targetWindow();
  // Passing false lets a hidden or disabled control be found, since "expect X hidden" asks about
  // just those.
  expectControl(w, findControl(w, 1, false), 2);
}

// expect message "Caption" ["Text"] [buttons Yes|No] [default No] [icon question]
ZR_GCC12_RESTRICT_QUIET_BEGIN
void Driver::expectMessage() {
  auto pend = pres_.pending();
  auto it = std::find_if(pend.rbegin(), pend.rend(), [](const Pending& p) { return p.kind == Pending::Kind::Message; });
  if (it == pend.rend()) throw Failure{"no message box is open"};
  const MessageRequest& m = it->message;
  // The whole box is described once, so that each mismatch below can show everything it holds.
  const std::string shown = it->describe() + " with the buttons " + buttonNames(m.buttons) + ", default " +
                            buttonName(m.defaultButton) + ", icon " + messageIconName(m.icon);
  // The text after the caption is optional and recognised by its quotes. If it is there, i++ steps
  // past it and the pairs start at word 4, otherwise at word 3.
  size_t i = 3;
  if (!sameText(m.caption, word(2)) || (quotedAt(3) && !sameText(m.text, word(i++))))
    throw Failure{"the open box is " + shown};
  // Keyword and value pairs, in any order; a keyword without a value fails in word().
  for (; i < count(); i += 2) {
    const std::string& value = word(i + 1);
    if (is(i, "buttons")) {
      int want = 0;
      size_t from = 0;
      while (from <= value.size()) {
        // Without a further bar, find() gives npos and min() cuts that to the end of the value.
        // For "Yes|No" bar is 3 and then 6, and from goes 0, 4, 7, which ends the loop.
        const size_t bar = std::min(value.find('|', from), value.size());
        const auto code = buttonFromName(value.substr(from, bar - from));
        if (!code) throw Failure{"no button is called " + quoted(value.substr(from, bar - from))};
        want |= *code;
        from = bar + 1;
      }
      // The sets must be equal, whatever the order in which the names are written: a button too
      // many fails as well as a missing one.
      if (want != m.buttons) throw Failure{"the open box is " + shown};
    } else if (is(i, "default")) {
      const auto code = buttonFromName(value);
      if (!code) throw Failure{"no button is called " + quoted(value)};
      if (*code != m.defaultButton) throw Failure{"the open box is " + shown};
    } else if (is(i, "icon")) {
      if (lower(value) != messageIconName(m.icon)) throw Failure{"the open box is " + shown};
    } else {
      throw Failure{"write: expect message \"Caption\" [\"Text\"] [buttons Yes|No] [default No] [icon question]"};
    }
  }
}
ZR_GCC12_RESTRICT_QUIET_END

// A file the program wrote in the data folder, read as UTF-8 (a file in the stored code
// page is read as such), its line ends as line breaks.
std::string dataFileText(const std::string& name) {
  // Opened in binary mode so that no platform changes the line ends before the loop below does it.
  std::ifstream in(name, std::ios::binary);
  if (!in) throw Failure{"the data folder has no file " + quoted(name)};
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Decided for the file as a whole: a single sequence that is not UTF-8 has all of it read as
  // code page.
  if (!validUtf8(raw)) raw = toUtf8(raw);
  std::string text;
  // Drops a \r only when a \n follows, so "a\r\nb" becomes "a\nb" and a \r standing alone is kept.
  for (size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
  return text;
}

// expect file "NAME" contains "TEXT" / expect file "NAME" lines N
void Driver::expectFile() {
  const std::string text = dataFileText(word(2));
  if (is(3, "contains")) {
    if (text.find(word(4)) == std::string::npos)
      throw Failure{"file " + quoted(word(2)) + " does not contain " + quoted(word(4))};
  } else if (is(3, "lines")) {
    long lines = std::count(text.begin(), text.end(), '\n');
    // A last line without a line break counts too: "a\nb" and "a\nb\n" both have 2 lines, and an
    // empty file has 0.
    if (!text.empty() && text.back() != '\n') ++lines;
    if (lines != std::atol(word(4).c_str()))
      throw Failure{"file " + quoted(word(2)) + " has " + std::to_string(lines) + " lines"};
  } else {
    throw Failure{"write: expect file \"NAME\" contains \"TEXT\" or expect file \"NAME\" lines N"};
  }
}

// `today 2024-03-15`: the program's date for the rest of the run.
void fixToday(const ScenarioLine& line) {
  int y = 0, m = 0, d = 0;
  char dash1 = 0, dash2 = 0;
  // With a wrong number of words the stream is empty, reading from it fails, and the line gets the
  // same message as a malformed date.
  std::istringstream in(line.words.size() == 2 ? line.words[1] : std::string());
  // The order matters: the month is known to be 1 to 12 before daysInMonth() is asked about it.
  if (!(in >> y >> dash1 >> m >> dash2 >> d) || dash1 != '-' || dash2 != '-' || m < 1 || m > 12 || d < 1 ||
      d > daysInMonth(m, y) || makeDate(m, d, y) == 0)
    throw Failure{"write: today YYYY-MM-DD"};
  const DayNumber day = makeDate(m, d, y);
  // The day is captured by value, because the function is called after this one has returned.
  setClockForTesting([day] { return day; });
}

// An expectation goes straight to expect(). An action first lets the program rest, forgets the
// shown texts and makes the named window active, and is then chosen by its verb, whose case does
// not matter.
void Driver::run(const ScenarioLine& line) {
  line_ = &line;
  // Set before the suffix is looked for, since is() reads no word at or past end_.
  end_ = line.words.size();
  windowTitle_.clear();
  // A trailing `in window "Title"` names the window to act in.
  if (end_ >= 3 && is(end_ - 3, "in") && is(end_ - 2, "window")) {
    windowTitle_ = line.words[end_ - 1];
    // Hides the three words of the suffix from is() and count(), so that the handlers do not take
    // them for operands.
    end_ -= 3;
  }
  const std::string verb = lower(word(0));
  // Returns before forgetShown(), so several expectations in a row can look at what the same
  // action showed. It also comes before the check for an ended program, which leaves "expect exit"
  // and "expect file" usable after the end.
  if (verb == "expect") return expect();
  settle();
  pres_.forgetShown();  // "expect shown" looks back to here
  if (prog_.ended()) throw Failure{"the program has ended"};
  if (!windowTitle_.empty()) {
    // Acting in a window makes it the active one first, as a click into it would.
    Shown w = targetWindow();
    // A blocked window is not activated; an action that calls requireFree() then reports it as
    // blocked.
    if (!w.props.blocked && pres_.active() != w.id) {
      pres_.activate(w.id);
      // Hands GainFocus to the program before the action itself. The window may have changed by
      // then, which is why the handlers take their own copy.
      settle();
    }
  }
  if (verb == "press") press();
  else if (verb == "type") type();
  else if (verb == "focus") {
    // As Tab or Shift+Tab would move it: the control is selected, not pressed.
    Shown w = targetWindow();
    requireFree(w);
    focusOn(w, findControl(w, 1, true));
  }
  else if (verb == "choose") choose();
  else if (verb == "key") keyPress(1);
  else if (verb == "click") click(key::MouseLeft);
  else if (verb == "double-click") click(key::MouseLeft2);
  else if (verb == "right-click") click(key::MouseRight);
  else if (verb == "answer") answer();
  else if (verb == "drag") drag();
  else if (verb == "wait") wait();
  else if (verb == "today") fixToday(*line_);
  else if (verb == "close") {
    Shown w = targetWindow();
    requireFree(w);
    deliver(w, Event{EventKind::CloseWindow});
  } else if (verb == "activate") {
    auto w = pres_.windowTitled(word(1));
    if (!w) throw Failure{"no window " + quoted(word(1)) + " is open"};
    if (w->props.blocked) throw Failure{"window " + quoted(word(1)) + " is blocked by a window over it"};
    // GainFocus is not sent here but by the next settle(), which runScenario calls after this
    // line.
    pres_.activate(w->id);
  } else if (verb == "move") {
    Shown w = targetWindow();
    requireFree(w);
    Event e{EventKind::Moved};
    e.x = std::atoi(word(1).c_str());
    e.y = std::atoi(word(2).c_str());
    deliver(w, e);
  } else if (verb == "resize") {
    Shown w = targetWindow();
    requireFree(w);
    // As a window manager does, the window gets no smaller than the program allows.
    Event e{EventKind::Sized};
    // With a minimum width of 200, "resize 100 300" asks for a width of 200.
    e.x = std::max(std::atoi(word(1).c_str()), w.props.minimum.w);
    e.y = std::max(std::atoi(word(2).c_str()), w.props.minimum.h);
    deliver(w, e);
  } else {
    throw Failure{"unknown action " + quoted(word(0))};
  }
}

}  // namespace

// Sets up the presenter, the program and the driver, starts the program and then alternates: wait
// for rest, write the line to the transcript, run it. The first failure ends the run with 1. After
// the last line the program must have ended by itself.
int runScenario(const Scenario& scenario, std::function<void()> programMain, std::ostream& transcript,
                ScenarioOptions options) {
  // Declared before the program, which holds a reference to it or to the tee, so that it is
  // destroyed after the program.
  HeadlessPresenter presenter(transcript);
  std::optional<TeePresenter> tee;
  if (options.mirror) tee.emplace(presenter, *options.mirror);
  Program program(tee ? static_cast<Presenter&>(*tee) : presenter, Program::Options{true});
  Driver driver(program, presenter, options);
  presenter.note("scenario " + scenario.name);
  // The date lines before the first action hold from the program's start.
  for (const auto& line : scenario.lines) {
    // Ends at the first line with another verb. The lines read here are run again in their turn
    // below, where they also appear in the transcript.
    if (line.words.empty() || lower(line.words[0]) != "today") break;
    try {
      fixToday(line);
    } catch (const Failure& f) {
      presenter.note("FAIL line " + std::to_string(line.number) + ": " + f.message);
      // The program has not been started yet, so there is nothing to stop.
      return 2;
    }
  }
  program.start(std::move(programMain));
  try {
    // Expectations need a resting program before the first line too.
    driver.settle();
    for (const auto& line : scenario.lines) {
      try {
        // Comes before the line is noted, so that what the program still did after the previous
        // line stands above this one in the transcript.
        driver.settle();
        if (options.rested) options.rested();
        presenter.note("> " + line.source);
        driver.run(line);
      } catch (const Failure& f) {
        throw Failure{"line " + std::to_string(line.number) + ": " + f.message};
      }
    }
    driver.settle();
    if (options.rested) options.rested();
    driver.requireEnded();
  } catch (const Failure& f) {
    presenter.note("FAIL " + f.message);
    // The program may still be waiting for input here, so it is told to stop and then waited for
    // before the presenter goes away.
    program.stop();
    program.wait();
    return 1;
  }
  const int code = program.wait();
  if (!program.failure().empty()) {
    presenter.note("FAIL the program failed: " + program.failure());
    return 1;
  }
  // A scenario without "expect exit" accepts any exit code.
  if (driver.expectedExit && *driver.expectedExit != code) {
    presenter.note("FAIL the program ended with exit code " + std::to_string(code) + ", not " +
                   std::to_string(*driver.expectedExit));
    return 1;
  }
  presenter.note("passed");
  return 0;
}

int runScenario(const std::string& path, std::function<void()> programMain, std::ostream& transcript) {
  Scenario s;
  try {
    // Reads and parses before anything is started. A failure goes directly to the stream, as there
    // is no presenter yet to note it.
    s = loadScenario(path);
  } catch (const std::exception& e) {
    transcript << "FAIL " << e.what() << '\n';
    return 2;
  }
  return runScenario(s, std::move(programMain), transcript);
}

}  // namespace rt
