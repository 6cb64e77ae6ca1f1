// The search protocol, driven through a small search form over a contacts file: default
// match types, the match type and upper limit windows, the action window, tagging by a
// key with its stop field, untagging from the tags, the year-and-month date key, no
// match, and editing the matches one at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/value/date.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/qbe_search.h"
#include "shell/tagging.h"
#include "shell/records/tagfile.h"
#include "tests/shell/file_size_limit.h"
#include "tests/shell/qbe_fixture.h"

namespace {

using namespace shell;
using namespace qbe_fixture;
using rt::ControlKind;
using rt::Rect;

// Passed both to the search and to IsTagged, so the final check looks at the table the search
// wrote to. It must not be 0: without a tag table the action window is skipped and the action is
// Edit, leaving nothing to press Select in.
constexpr int16_t kTable = 1;

std::shared_ptr<rt::WindowDef> searchWindow() {
  auto d = std::make_shared<rt::WindowDef>();
  d->label = "P1$WINDOW";
  d->title = "Enter Search Criteria";
  d->at = {0, 0, 200, 112};
  const auto add = [&](ControlKind kind, const char* equate, const char* text, Rect at, const char* picture = "") {
    rt::ControlDef c;
    c.kind = kind;
    c.equate = equate;
    c.text = text;
    c.at = at;
    c.picture = picture;
    d->controls.push_back(c);
  };
  // Each row becomes a prompt and an entry. The scenarios reach an entry through its prompt
  // without the ampersand, so "N&otes:" is typed into as "Notes:", and a changed prompt breaks
  // them.
  const struct {
    const char* prompt;
    const char* equate;
    const char* picture;
  } entries[] = {{"&Name:", "?Name", "@s15"},
                 {"&City:", "?City", "@s15"},
                 {"&Born:", "?Born", "@d2"},
                 {"&Amount:", "?Amount", "@n9.2"},
                 {"N&otes:", "?Notes", "@s40"},
                 {"&Phone:", "?Phone", "@P###-###-####P"}};
  // Rows step by 14: six of them start at 8, 22, 36, 50, 64 and 78, and the last ends at 88, just
  // above the buttons at 90. A seventh row would run into the buttons.
  int y = 8;
  for (const auto& e : entries) {
    add(ControlKind::Prompt, "", e.prompt, {20, y, 36, 10});
    add(ControlKind::Entry, e.equate, "", {60, y, 120, 10}, e.picture);
    y += 14;
  }
  add(ControlKind::Button, "?SearchType", "&Search Type", {20, 90, 50, 14});
  add(ControlKind::Button, "?BeginSearch", "&Begin Search", {74, 90, 50, 14});
  add(ControlKind::Button, "?Cancel", "Cancel", {128, 90, 50, 14});
  return d;
}

// The search form as the real ones use the protocol, except that it stays open after a
// select or unselect so that one scenario can run several searches; each search writes
// a line to the log.
class SearchForm {
 public:
  // The contacts file must already be in use, which the callers see to with useFile. The last
  // value of each field entry is its default match type. Born has 0, meaning none, so a date typed
  // before a type is chosen is not kept. The two keys are the ones a scan may be positioned by.
  explicit SearchForm(std::vector<std::string>& log)
      : log_(log),
        file_(dataFile(CONTACTS)),
        w_(searchWindow()),
        search_(file_, kTable,
                {{&CON_NAME, nullptr, w_.byEquate("?Name"), kKindString, LOC_MATCHTYPE_BEGINSWITH},
                 {&CON_CITY, nullptr, w_.byEquate("?City"), kKindString, LOC_MATCHTYPE_BEGINSWITH},
                 {&CON_BORN, nullptr, w_.byEquate("?Born"), kKindDate, 0},
                 {&CON_AMOUNT, nullptr, w_.byEquate("?Amount"), kKindNumber, LOC_MATCHTYPE_EQUALS},
                 {nullptr, &CON_NOTES, w_.byEquate("?Notes"), kKindText, LOC_MATCHTYPE_CONTAINS},
                 {&CON_PHONE, nullptr, w_.byEquate("?Phone"), kKindPicture, LOC_MATCHTYPE_EQUALS}},
                {&CON_KEYNAME, &CON_KEYBORN}, [this] { return file_.rec.getText(CON_NAME); }),
        searchType_(w_.byEquate("?SearchType")),
        begin_(w_.byEquate("?BeginSearch")),
        cancel_(w_.byEquate("?Cancel")) {}

  // The entries are bound to the file's own record buffer, so the criteria typed and the records a
  // scan reads share the same storage. That is why each search has to be followed by putting the
  // criteria back.
  void run() {
    rt::Record& r = file_.rec;
    r.clear();
    for (const QbeField& f : search_.fields()) {
      // A memo has no field to hand to bindField, so it gets its own read and write functions.
      // They name CON_NOTES directly, which fits because it is the one memo among the fields; a
      // second memo would need its own pair.
      if (f.memo) {
        w_.bind(f.control, {[&r] { return r.memo(CON_NOTES); }, [&r](std::string_view t) {
                              r.setMemo(CON_NOTES, t);
                              return true;
                            }});
      } else {
        w_.bind(f.control, rt::bindField(r, *f.field, w_.def().control(f.control).picture));
      }
    }
    w_.open();
    while (w_.accept()) {
      const rt::Event e = w_.event();
      switch (e.kind) {
        case rt::EventKind::OpenWindow:
          search_.createIndicators(w_);
          w_.display();
          break;
        // chooseMatchType is given no field, so focus moves are reported to the search, along with
        // which control is the Search Type button.
        case rt::EventKind::Selected:
          search_.focusMoved(e.control, searchType_);
          break;
        case rt::EventKind::Accepted:
          accepted(e.control);
          break;
        default:
          break;
      }
    }
  }

 private:
  // An entry is tried first, as fieldAt yields null for the buttons. The three buttons then change
  // their meaning with showing_.
  void accepted(int control) {
    if (QbeField* f = search_.fieldAt(control)) {
      search_.accepted(w_, *f);
    } else if (control == searchType_) {
      // While a match is shown this button reads "Edit This", and pressing it does nothing in this
      // form.
      if (!showing_) search_.chooseMatchType(w_);
    } else if (control == begin_) {
      if (showing_) findNext();
      else beginSearch();
    } else if (control == cancel_) {
      // With a match on screen, Cancel returns to the criteria; a further Cancel is needed to
      // close the window.
      if (showing_) backToCriteria();
      else w_.post(rt::EventKind::CloseWindow);
    }
  }

  // Any other result of begin(), such as a cancelled action window or no criterion given, does
  // nothing and logs nothing, so the form simply waits for the next event.
  void beginSearch() {
    const int action = search_.begin();
    if (action == kQbeSelect || action == kQbeUnselect) {
      const int32_t n = search_.markMatches();
      log_.push_back(std::string(action == kQbeSelect ? "select " : "unselect ") + std::to_string(n) + " of " +
                     std::to_string(search_.read()) + " read" + (search_.scansTags() ? " from the tags" : ""));
      // The scan has used the record buffer, so without this the entries would not show the
      // criteria again, as the scenario expects with "B" under Name after the first search.
      backToCriteria();
    } else if (action == kQbeEdit) {
      findNext();
    }
  }

  // Serves both the first match after Edit and each press of Find Next, since nextMatch carries on
  // from where it stopped.
  void findNext() {
    if (search_.nextMatch()) {
      showing(true);
      log_.push_back("edit shows " + file_.rec.getText(CON_NAME));
    } else {
      // No restoreCriteria here: the scenario finds "BACK" under Notes at this point, so it relies
      // on nextMatch having put the criteria back when it runs out.
      showing(false);
    }
  }

  // The criteria go back into the buffer first, because showing() redraws the window.
  void backToCriteria() {
    search_.restoreCriteria();
    showing(false);
  }

  // Entries are read-only while a match is shown, so typing cannot alter the record in the buffer.
  // Turning this off also returns the focus to the first entry, Name.
  void showing(bool on) {
    showing_ = on;
    for (const QbeField& f : search_.fields()) w_.setReadOnly(f.control, on);
    w_.setText(searchType_, on ? "&Edit This" : "&Search Type");
    w_.setText(begin_, on ? "&Find Next" : "&Begin Search");
    w_.display();
    if (!on) w_.select(search_.fields().front().control);
  }

  std::vector<std::string>& log_;
  rt::DataFile& file_;
  // Members are initialised in the order declared here, and search_ and the button numbers are
  // looked up in w_, so w_ must stay above them.
  rt::Window w_;
  QbeSearch search_;
  int searchType_, begin_, cancel_;
  bool showing_ = false;
};

struct Contact {
  const char* name;
  const char* city;
  rt::DayNumber born;
  const char* amount;
  const char* notes;
  const char* phone;
};

// The expected read counts depend on these rows. "bell" is in small letters to show that the name
// key ignores case: it sorts between Baker and Dodd.
void addContacts() {
  const Contact contacts[] = {
      {"Adams", "Boston", rt::makeDate(3, 15, 1990), "10", "call back Tuesday", "5551234567"},
      {"Baker", "Denver", rt::makeDate(3, 2, 1985), "25", "", "5569990000"},
      {"bell", "Boston", rt::makeDate(7, 15, 1992), "25", "back on Friday", ""},
      {"Dodd", "Austin", rt::makeDate(3, 15, 2001), "40", "", "5550001111"},
      {"Evans", "Boston", rt::makeDate(12, 1, 1970), "25", "", "6175550000"},
  };
  rt::DataFile& f = dataFile(CONTACTS);
  for (const Contact& c : contacts) {
    f.rec.clear();
    f.rec.setString(CON_NAME, c.name);
    f.rec.setString(CON_CITY, c.city);
    f.rec.setInt(CON_BORN, c.born);
    f.rec.setDecimal(CON_AMOUNT, rt::Decimal::read(c.amount));
    f.rec.setMemo(CON_NOTES, c.notes);
    f.rec.setString(CON_PHONE, c.phone);
    // A failed ASSERT leaves this function but not its caller, so the program would go on with
    // fewer contacts.
    ASSERT_TRUE(f.add());
  }
}

class QbeSearchForm : public QbeTest {
 protected:
  // The contacts, the search form, and then which contacts are tagged.
  std::function<void()> program() {
    return [this] {
      useFile(CONTACTS);
      addContacts();
      SearchForm(log).run();
      rt::DataFile& f = dataFile(CONTACTS);
      std::string tagged = "tagged";
      // File order follows the order of adding, so the names come out as listed in addContacts,
      // whatever key the last search used.
      for (f.setFileOrder(); f.next();)
        if (IsTagged(kTable, f.pointer())) tagged += " " + f.rec.getText(CON_NAME);
      log.push_back(tagged);
      releaseFile(CONTACTS);
    };
  }
  std::vector<std::string> log;
};

TEST_F(QbeSearchForm, SelectUnselectNoMatchAndEdit) {
  const int rc = run(R"(
# A name typed without a match type begins with; the name key orders and ends the scan.
type "b" into "Name:"
press "Begin Search"
expect active "Begin Search"
expect ?UnselectButton hidden
press "Select"
expect active "Enter Search Criteria"
expect "Name:" shows "B"

# Unselect by city: no key has a criterion, so only the tagged records are read.
press "Search Type"
expect active "Match Type for STRING Field"
press "Ignore this field"
press "OK"
expect "Name:" shows ""
type "boston" into "City:"
press "Begin Search"
expect ?UnselectButton visible
press "Unselect"

# A date needs its match type first; the year and month position the date key.
type "03/20/1990" into "Born:"
expect "Born:" shows ""
press "Search Type"
expect active "Match Type for DATE Field"
press "In this year + month"
press "OK"
type "03/20/1990" into "Born:"
press "Begin Search"
press "Select"
expect message "" "Clear old selections first?"
answer No
expect "Born:" shows "03/20/1990"

# No match: the criteria come back in capitals.
type "zzz" into "City:"
press "Begin Search"
press "Select"
answer No
expect message "" "There are no matching records!"
answer Ok
expect "City:" shows "ZZZ"

# Edit: a memo that contains a word and an amount inside a range.
type "03/20/1990" into "Born:"
press "Search Type"
press "Ignore this field"
press "OK"
type "zzz" into "City:"
press "Search Type"
press "Ignore this field"
press "OK"
type "back" into "Notes:"
type "20" into "Amount:"
press "Search Type"
expect active "Match Type for NUMBER Field"
press "Inside range starting with this"
press "OK"
expect active "Enter Upper Limit"
type "30" into "Upper Limit:"
press "OK"
press "Begin Search"
press "Edit"
expect "Name:" shows "bell"
expect ?BeginSearch shows "&Find Next"
press "Find Next"
expect message "" "There are no more matching records!"
answer Ok
expect "Notes:" shows "BACK"
expect "Name:" shows ""
expect ?BeginSearch shows "&Begin Search"
press "Cancel"
expect exit 0
)",
                     program());
  ASSERT_EQ(rc, 0) << transcript;
  // The marks are symbol-font bytes; the transcript shows them as on screen.
  for (const char* mark : {"\"→\"", "\"Y\"", "\"∧\"", "\"=\"", "\"↔\""})
    EXPECT_NE(transcript.find(mark), std::string::npos) << mark;
  // For the edit, Adams and bell have "back" in their notes, but Adams's 10 is outside 20 to 30.
  // Baker and Evans have 25 but no notes, which leaves bell.
  const std::vector<std::string> expected = {
      "select 2 of 3 read",                 // Baker and bell; Dodd ended the scan
      "unselect 1 of 2 read from the tags",  // bell
      "select 1 of 2 read",                 // Adams; bell, born in 1992, ended the scan
      "select 0 of 2 read",
      "edit shows bell",
      "tagged Adams Baker",                 // the old tags stayed
  };
  EXPECT_EQ(log, expected);
}

TEST_F(QbeSearchForm, NoCriterionAsksForOne) {
  const int rc = run(R"(
press "Begin Search"
expect message "" "You must specify at least one search field!"
answer Ok
expect no window "Begin Search"
press "Cancel"
)",
                     program());
  ASSERT_EQ(rc, 0) << transcript;
  // The search stopped before the action window, so it logged no line, and the closing line names
  // nobody.
  EXPECT_EQ(log, std::vector<std::string>{"tagged"});
}

// "Begins with" on a picture field compares the leading digits: the value's trailing
// zeros give the scale. A blank value has no leading part and compares whole.
TEST_F(QbeSearchForm, PictureBeginsWithTheLeadingDigits) {
  // 5550000000 ends in seven zeros, so 555 is compared: Adams and Dodd match. The blank search
  // then matches bell alone, and answering Yes clears the two earlier tags. No key covers the
  // phone, so both searches read all five.
  const int rc = run(R"(
type "555-000-0000" into "Phone:"
press "Search Type"
expect active "Match Type for PICTURE Field"
press "Begins with this"
press "OK"
press "Begin Search"
press "Select"
type "" into "Phone:"
press "Search Type"
press "Begins with this"
press "OK"
press "Begin Search"
press "Select"
answer Yes
press "Cancel"
)",
                     program());
  ASSERT_EQ(rc, 0) << transcript;
  EXPECT_EQ(log, (std::vector<std::string>{"select 2 of 5 read", "select 1 of 5 read", "tagged bell"}));
}

// A disk that fills up while a search tags what it finds (here a limit on the size of
// the files written): the first commit refused ends the search, said once, and the search
// answers the number of tags written, which stay.
TEST_F(QbeSearchForm, SelectOnAFullDiskSaysSoOnceAndCountsTheTagsWritten) {
  constexpr int kMany = 3000;
  // Empty for the first run and set before the second; the program captures it by reference and so
  // sees the change.
  std::optional<uintmax_t> limit;
  const auto program = [&] {
    useFile(CONTACTS);
    useFile(rec::TagFile_);
    rt::DataFile& f = dataFile(CONTACTS);
    for (int i = 0; i < kMany; ++i) {
      f.rec.clear();
      f.rec.setString(CON_NAME, "N" + std::to_string(10000 + i));
      f.rec.setString(CON_CITY, "Boston");
      ASSERT_TRUE(f.add());
    }
    {
      // Declared before the form and confined to this block, so the limit covers the whole search
      // but neither the adding of contacts nor the counting of tags.
      std::optional<testing_shell::FileSizeLimit> full;
      if (limit) full.emplace(*limit);
      SearchForm(log).run();
    }
    int tagged = 0;
    for (f.setFileOrder(); f.next();) tagged += IsTagged(kTable, f.pointer()) ? 1 : 0;
    log.push_back("tagged " + std::to_string(tagged));
    releaseFile(rec::TagFile_);
    releaseFile(CONTACTS);
  };
  // Cancel is left out because the second run has a message to answer before it.
  const std::string scenario = R"(
type "boston" into "City:"
press "Begin Search"
press "Select"
wait 40
)";
  // The tag file of every one tagged, for room for about half of them.
  ASSERT_EQ(run(scenario + "press \"Cancel\"\n", program), 0) << transcript;
  ASSERT_EQ(log, (std::vector<std::string>{"select 3000 of 3000 read", "tagged 3000"}));
  limit = std::filesystem::file_size("TagFile_.KVD") / 2;
  // The second run must start from empty files, or it would add 3000 more contacts and count the
  // tags of the first.
  for (const char* file : {"CONTACTS.KVD", "TagFile_.KVD"}) std::filesystem::remove(file);
  log.clear();

  ASSERT_EQ(run(scenario + "expect message \"Tags Not Written\"\nanswer Ok\npress \"Cancel\"\n", program), 0)
      << transcript;
  ASSERT_EQ(log.size(), 2u);
  // The count comes from asking about each record, independently of what the search reported, and
  // the two are compared below.
  const int written = std::stoi(log[1].substr(std::string("tagged ").size()));
  EXPECT_GT(written, 0);
  EXPECT_LT(written, kMany);
  // A starts-with test. The " of " after the number keeps 150 from matching 1500, and the number
  // read is left open.
  EXPECT_EQ(log[0].rfind("select " + std::to_string(written) + " of ", 0), 0u) << log[0];
  size_t said = 0;
  const std::string message = "\nmessage \"Tags Not Written\"";
  // The newline in the pattern limits the count to lines that begin with the message, so a step
  // that merely mentions it is not counted.
  for (size_t at = transcript.find(message); at != std::string::npos; at = transcript.find(message, at + 1)) ++said;
  EXPECT_EQ(said, 1u) << transcript;
}

}  // namespace
