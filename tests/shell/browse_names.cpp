// The names list the browse tests drive: the browse configured over MAIL with the test
// windows, and an update form that saves, cancels or deletes.
#include "runtime/value/text.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "browse_fixture.h"
#include "shell/file_use.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"

namespace testing_browse {

using namespace shell;

// File order differs from name order on purpose: Bob Brown comes last here but third by first
// name. Seven people carry the "X", so the "Level" tab lists seven of the twelve. Tests pick
// people by index into this list, such as 1, 7 and 11 for Baker, Hill and Brown, so a new or moved
// row shifts them.
std::vector<Person> people() {
  return {{"Ann", "Adams", 1, "X"}, {"Bob", "Baker", 2, "X"}, {"Cy", "Clark", 3, ""},
          {"Dee", "Davis", 1, "X"}, {"Eve", "Evans", 2, ""},  {"Fay", "Ford", 3, "X"},
          {"Gus", "Green", 1, ""},  {"Hal", "Hill", 2, "X"},  {"Ida", "Irwin", 3, ""},
          {"Jo", "Jones", 1, "X"},  {"Kay", "King", 2, ""},   {"Bob", "Brown", 3, "X"}};
}

std::vector<int32_t> addPeople(const std::vector<Person>& list) {
  useFile(rec::MAIL);
  rt::DataFile& mail = dataFile(rec::MAIL);
  std::vector<int32_t> pointers;
  // One transaction for them all: thousands of names each committed alone take long.
  const bool streaming = mail.stream();
  for (const Person& p : list) {
    mail.rec.clear();
    mail.rec.setString(rec::MAI_FIRSTNAME, p.first);
    mail.rec.setString(rec::MAI_LASTNAME, p.last);
    mail.rec.setInt(rec::MAI_LEVEL, p.level);
    mail.rec.setString(rec::MAI_FROMWHAT, p.marked);
    mail.rec.setString(rec::MAI_IDNUMBER, "ID" + p.first);
    if (!mail.add()) throw std::runtime_error("cannot add " + p.first);
    // Read straight after the add, while the file still stands on the new record, so that
    // pointers[i] belongs to list[i].
    pointers.push_back(mail.pointer());
  }
  // Only a stream begun here is flushed.
  if (streaming) mail.flush();
  releaseFile(rec::MAIL);
  return pointers;
}

// One log shared by the list, the update form and the tests. It outlives a run, so it is set back
// to Log{} before each test and between two runs in one test.
Log& log() {
  static Log l;
  return l;
}

namespace {

std::string eventText(const rt::Event& e) {
  std::string s = rt::eventName(e.kind);
  if (e.kind == rt::EventKind::AlertKey) s += " " + rt::key::name(e.key);
  if (e.kind == rt::EventKind::ScrollDrag) s += " " + std::to_string(e.x);
  return s;
}

// The names list, noting how many records each event read.
class Names : public Browse {
 public:
  using Browse::Browse;

 protected:
  void takeEvent(const rt::Event& e) override {
    // The count is a running total, so an event's own reads are the difference across the base
    // class's handling: 40 before and 46 after is noted as "PageDown 6".
    const int64_t before = recordsRead();
    Browse::takeEvent(e);
    // Button presses are noted as well as the list's own events, since Tag or Next Tag also make
    // the list read.
    if (e.control == listControl() || e.kind == rt::EventKind::Accepted)
      log().events.push_back(eventText(e) + " " + std::to_string(recordsRead() - before));
  }
  void listReloaded() override {
    if (log().opened == 0) log().opened = recordsRead();
  }
  // A resizer's work, in short: the list keeps its distance from the window's bottom.
  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Sized) return;
    // Only the height changes: an event with y 300 leaves the list 190 high.
    rt::Rect at = window().position(listControl());
    at.h = e.y - 110;
    window().setPosition(listControl(), at);
  }
  // A read of the file that fails: the file closes under the list after `closeAfter` rows.
  bool acceptRecord(const rt::Record&) override {
    // Zero means the file is never closed. With 3, the third record brings the count to 0 and
    // closes the file; that record is still accepted, and the count stays at 0.
    if (log().closeAfter > 0 && --log().closeAfter == 0) file().close();
    return true;
  }
};

class UpdateForm : public PlainWindow {
 public:
  UpdateForm() : PlainWindow("test$TBROWSE", {&rec::MAIL}, "P1$FORMWINDOW") {}

 private:
  rt::DataFile& mail() { return dataFile(rec::MAIL); }
  std::string name() { return std::string(rt::clip(mail().rec.getString(rec::MAI_FIRSTNAME))); }

  void openStarts() override {
    // The mask keeps the index within these four words. The name is left off when the buffer's
    // first name is blank.
    const char* what[] = {"none", "insert", "change", "delete"};
    log().formCalls.push_back(std::string(what[request() & 3]) + (name().empty() ? "" : " " + name()));
  }
  void beforeWindow() override {
    // Insert and change go on to the window; only a delete is settled here.
    if (request() != rt::RequestDelete) return;
    // A delete asks and is done before the window would open.
    if (rt::message("Delete " + name() + "?", "Confirm Delete", rt::MessageIcon::Question,
                    rt::button::Yes | rt::button::No) == rt::button::Yes &&
        mail().erase())
      setResponse(rt::ResponseCompleted);
    // Reached whatever the answer. The response is Completed only after Yes and a successful
    // erase; after No, erase() is not called.
    closeRoutine();
  }
  void windowOpened() override {
    rt::Window& w = window();
    // The entries are bound to the record buffer itself, so add() and put() store what was typed
    // without a copying step.
    w.bind(w.byEquate("?First"), rt::bindField(mail().rec, rec::MAI_FIRSTNAME, "@s15"));
    w.bind(w.byEquate("?Last"), rt::bindField(mail().rec, rec::MAI_LASTNAME, "@s15"));
  }
  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == window().byEquate("?Cancel")) return closeWith(rt::ResponseCancelled);
    if (e.control != window().byEquate("?OK")) return;
    const bool saved = request() == rt::RequestInsert ? mail().add() : mail().put();
    // A refused save closes the form as a cancel does, so the caller sees Completed only for a
    // stored record.
    closeWith(saved ? rt::ResponseCompleted : rt::ResponseCancelled);
  }
};

}  // namespace

void updateForm() { UpdateForm().run(); }

BrowseSetup namesSetup() {
  BrowseSetup s;
  s.procedure = "test$TBROWSE";
  s.file = &rec::MAIL;
  s.files = {&rec::TagFile_, &rec::MAIL};
  s.list = "?List";
  s.sheet = "?Sheet";
  // One entry per tab, in the sheet's order. The first-name key serves two tabs with different
  // locators, and the null key stands for file order.
  s.orders = {
      {&rec::MAI_KEYFIRSTNAME, {.entry = "?FirstLocator", .stops = Stops::Text}},
      {&rec::MAI_KEYLASTNAME, {.entry = "?LastLocator"}},
      {&rec::MAI_KEYLEVEL, {.locator = Locator::Number, .entry = "?LevelLocator", .filter = "(Mai:FromWhat = 'X')"}},
      {&rec::MAI_KEYFIRSTNAME, {.locator = Locator::Step}},
      {nullptr, {.locator = Locator::None}},
  };
  // Icon numbers count from 1 in the icons list below, 0 being none. A tagged person of level 1
  // shows "3 1 0 0" over the four columns.
  s.columns = {markColumn(3, 0),
               Column{.field = &rec::MAI_FIRSTNAME,
                      .icon = [](const rt::Record& r, rt::DayNumber) { return r.getInt(rec::MAI_LEVEL) == 1 ? 1 : 0; }},
               Column{.field = &rec::MAI_LASTNAME}, Column{.field = &rec::MAI_LEVEL}};
  s.icons = {"Blueb.ico", "Greenb.ico", "~Check.ico"};
  s.tagTable = rec::NamesTagTable;
  s.tagValue = &rec::MAI_FIRSTNAME;
  s.updateForm = updateForm;
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .copy = "?Copy", .select = "?Select",
               .close = "?Close", .tag = "?Tag", .untag = "?Untag", .tagAll = "?TagAll", .untagAll = "?UntagAll",
               .nextTag = "?NextTag", .prevTag = "?PrevTag", .showTagged = "?ShowTagged"};
  return s;
}

void runNames(const BrowseSetup& setup) {
  Names(setup).run();
  // The response and the record buffer are shared with other procedures, so they are copied as
  // soon as the list returns.
  log().response = rt::ProcedureResponse;
  log().first = std::string(rt::clip(dataFile(rec::MAIL).rec.getString(rec::MAI_FIRSTNAME)));
  log().handedBack = handedBack(rec::MAIL);
}

void runNames() { runNames(namesSetup()); }

}  // namespace testing_browse
