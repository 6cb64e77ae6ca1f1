// The browse: the one scrolling list over a data file that every list and picker of the
// program is. It holds only the rows its list shows and reads the records it needs through
// a view in the key of the current sort order; every scroll, locate and refresh reads only
// what the list shows (plus the records its filter skips).
//
// A procedure gives its particulars as a BrowseSetup and derives from Browse for what it
// adds (its own buttons, totals, icons):
//
//   BrowseSetup s;
//   s.procedure = "vorna$VORNA001";  s.label = "P1$QUICKWINDOW";
//   s.file = &rec::MAIL;  s.files = {&rec::TagFile_, &rec::MAIL};
//   s.list = "?List";  s.sheet = "?Sheet";
//   s.orders = {{&rec::MAI_KEYFIRSTNAME, {.entry = "?FirstNameLocator", .stops = Stops::Text}},
//               {&rec::MAI_KEYLASTNAME}};
//   s.columns = {markColumn(3), {&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME}};
//   s.tagTable = rec::NamesTagTable;  s.tagValue = &rec::MAI_FIRSTNAME;
//   s.updateForm = VORNA023;
//   s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .tag = "?Tag"};
//   class NamesHub : public Browse { ... otherEvent(), listReloaded() ... };
//   void VORNA001() { NamesHub(hubSetup()).run(); }
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/file/view.h"
#include "runtime/value/date.h"
#include "runtime/value/decimal.h"
#include "runtime/value/picture.h"
#include "shell/procedure.h"

namespace shell {

// What typing on the list does in a sort order.
enum class Locator {
  None,    // nothing (a tab in the file's own order)
  Text,    // the typed characters (at most 30) go into the key field; the list moves there
  Number,  // the same, the typed text read as a number, clamped to the field's range
  Step,    // a typed character walks through the records whose key field starts with it
};

// Thumb stops: where the scroll thumb stands and where a drag of it leads.
enum class Stops { None, Text, Number };

// The particulars of one sort order (the tab of the same number chooses it).
struct OrderParts {
  Locator locator = Locator::Text;
  // The key field the locators drive; default: the key's first component.
  const rt::Field* field = nullptr;
  std::string entry;   // equate of the locator entry on the tab; "" none
  std::string filter;  // filter expression of the view ("(Che:Done <> 'Y')"); "" none
  Stops stops = Stops::None;
};

struct SortOrder {
  const rt::Key* key = nullptr;  // nullptr: the file's own record order
  OrderParts parts = {};
};

// One column of the list, in the order of the list's columns.
struct Column {
  const rt::Field* field = nullptr;                    // shown through the column's picture
  std::function<std::string(const rt::Record&)> text;  // or a text worked out from the record
  // The icon beside it (0 none), from the record and the day the page is read on: every
  // row of a page is judged against the same day, asked of the clock once.
  std::function<int(const rt::Record&, rt::DayNumber today)> icon;
  std::string picture;                                 // "": the list column's, else the field's
  bool mark = false;                                   // the tag mark: "X" when tagged
  int markIcon = 0, unmarkedIcon = 0;                  // the mark column's icons
};
// The tag mark column: "X" with `icon` when the record is tagged, blank with `unmarked`.
Column markColumn(int icon, int unmarked = 0);

// The buttons a browse knows by their roles, as field equates; "" when it has none.
struct BrowseButtons {
  std::string insert, change, remove, copy, select, close;
  std::string tag, untag, tagAll, untagAll, nextTag, prevTag, showTagged;
};

struct BrowseSetup {
  std::string procedure;                  // "vorna$VORNA001"
  std::string label = "P1$BROWSEWINDOW";  // the window's structure
  const rt::Layout* file = nullptr;       // the listed file
  // Every file the procedure opens, in order (a file listed twice counts twice). The
  // listed file and, with a tag table, the tag file are added when missing.
  std::vector<const rt::Layout*> files;
  std::string list;                // equate of the list
  std::string message;             // shown in the window's first status zone ("Browsing Records")
  std::string sheet;               // equate of the sheet whose tabs choose the sort order; "" one order
  std::vector<SortOrder> orders;   // sort order n belongs to tab n
  std::vector<Column> columns;
  std::vector<std::string> icons;  // the list's icon table: icon n is icons[n - 1]
  int16_t tagTable = 0;            // 0: no tags
  const rt::Field* tagValue = nullptr;  // the text a tag is given (its first 10 characters)
  ProcedureFn updateForm = nullptr;     // called with RequestInsert/Change/Delete; nullptr: not built yet
  BrowseButtons buttons;
  // Further buttons that act on the highlighted record: disabled while the list is empty.
  std::vector<std::string> needRecord;
  // The pop-up menu's items as button equates ("-" a separator). Unset: the insert,
  // change and delete buttons, then after a separator the copy and select buttons.
  // Empty: the list has no menu.
  std::optional<std::vector<std::string>> popup;
  bool doubleClickSelects = true;  // in select mode a double click presses the select button
  // A picker that opens at the top of its first order, not at the key values its caller
  // left in the buffer.
  bool selectFromTop = false;
  // The select button is hidden outside select mode (where it is disabled anyway); in
  // select mode it is the default button.
  bool selectOnlyWhenPicking = false;
  bool refreshAfterTag = true;     // Tag and Untag leave a forced refresh pending
  bool enterChanges = false;       // Enter on the list presses the change button, as Ctrl+Enter
  // A forced refresh (regaining the focus, Tag, Untag) and a resize rebuild the list at
  // the highlighted record, which becomes the first row unless the page must be filled
  // from the end; otherwise they read the rows again where they stand.
  bool rebuildAtHighlighted = false;
  rt::MessageIcon noMoreTagsIcon = rt::MessageIcon::Information;
};

class Browse : public Procedure {
 public:
  explicit Browse(BrowseSetup setup);
  ~Browse() override;

  // Records read through the view since the browse opened (the ones its filters skipped
  // included): what its list shows, never the whole file.
  int64_t recordsRead() const { return reads_; }

 protected:
  // ---- Hooks for a browse's own particulars ----
  // A further condition a record must meet to be listed (besides show-tagged).
  virtual bool acceptRecord(const rt::Record& record) { (void)record; return true; }
  // The record buffer for Add: every field blank or zero, memos blank, blobs empty.
  virtual void clearForInsert();
  // The page was rebuilt by a refresh or after the update form (totals, a side panel).
  virtual void listReloaded() {}
  // After the update form returned and the list was positioned.
  virtual void updated(int32_t request, int32_t response) { (void)request; (void)response; }
  // Every event the browse does not handle itself.
  virtual void otherEvent(const rt::Event& event) { (void)event; }
  // The sort order (1-based) that tab `tab` of the sheet chooses; by default the same.
  virtual int orderOfTab(int tab) { return tab; }
  // The select button was pressed (in select mode): by default the highlighted record is
  // chosen and the list closes with 1.
  virtual void selectPressed() { select(); }

  // ---- For the procedure ----
  const BrowseSetup& setup() const { return setup_; }
  rt::DataFile& file() const;
  rt::View& view() { return view_; }
  int listControl() const { return list_; }
  int sortOrder() const { return order_; }
  bool selectMode() const { return request() == rt::RequestSelect; }
  bool showingTagged() const { return showTagged_; }
  int rowCount() const { return static_cast<int>(rows_.size()); }
  int highlighted() const { return selected_; }
  // The record pointer of the highlighted row; 0 while the list is empty.
  int32_t highlightedPointer() const;
  // Reads the highlighted record again, watched for other stations' changes, into the
  // buffer; false when the list is empty or the record is gone.
  bool rereadHighlighted();
  // Positions the list: at the key values in the buffer, or at the record in the buffer
  // (`justRead`: as just read from the file).
  void resetAtKeyValues();
  void resetAtRecord(bool justRead = false);
  // Reads the rows of the page again where they stand.
  void refillKeepingPage();
  // Reads every record the list can show, in no particular order, and calls `each` with
  // it in the buffer; the highlighted row is back in the buffer afterwards. False when a
  // read failed (the browse then closes) or the view would not open.
  bool forEachRecord(const std::function<void(const rt::Record&)>& each);
  // The exact sum of a numeric field over every record the list can show (a list's
  // total), under the busy cursor.
  rt::Decimal sumOf(const rt::Field& field);
  void prepareStops();
  void postNewSelection();
  // Takes the answer of the search form the list called: a negative one (records tagged
  // or untagged) shows the tagged records, any other reads the list again where it stood.
  void searchAnswered(int32_t answer);
  // Presses a button of the window (posts Accepted to it) when it is there and enabled.
  void press(int control);
  // Chooses the highlighted record (re-read) and closes with 1; on an empty list closes
  // with 1 and a cleared buffer.
  void select();
  // Calls a search form with request 8 on the highlighted record (re-read). When it tagged
  // or untagged records (a negative answer) the list shows the tagged ones; otherwise the
  // page is read again where it stands. The browse's own response stays 2.
  void searchForTags(ProcedureFn form);

  // ---- The frame's hooks ----
  void resolveControls() override;
  void windowOpened() override;
  void beforeRefresh() override;
  void takeEvent(const rt::Event& event) override;
  int firstFocus() override { return list_; }

 private:
  struct Row {
    // The row as the list shows it; while `onPage` >= 0 its cells stand at that row of the
    // page last handed to the window (`shownPage_`), and `shown` is only storage.
    rt::ListRow shown;
    int onPage = -1;
    // The record's fixed bytes, taken from the buffer by exchange as the row is made and
    // copied back on highlight.
    std::vector<unsigned char> image;
    int32_t pointer = 0;
    bool tagged = false;
    bool tagAsked = true;  // false: the page's tags are asked for once it is full
  };
  struct OrderState {
    std::string locator;  // the typed locator text
  };
  enum class Refill { KeepPage, FromStart, FromEnd };

  // browse.cpp: events, refresh, update buttons, select, pop-up and keys
  void bindRecordFields();
  void listEvent(const rt::Event& e);
  bool buttonEvent(int control);
  void newSelection(const rt::Event& e);
  void popupMenu();
  void listKey(int key);
  void update(int32_t request, bool copy = false);
  void vanished();
  void enableForRows();
  int currentOrder();
  void orderChanged(bool first);
  void closing();
  void rebuild(bool reread);

  // browse_list.cpp: the view, page fill, reset, refill, scrolling
  const SortOrder& order() const;
  bool setUpView();
  bool openView(rt::View& view, const rt::Key* key);
  bool read(int dir);
  bool read(rt::View& view, int dir);
  void knowTags();
  bool tagged() const;
  bool passes(bool isTagged);
  void columnPictures();
  void makeRow(Row& row, bool isTagged, rt::DayNumber today);
  rt::ListRow& cellsOf(Row& row);  // the row's cells in its own storage, to change them
  void dropRows();
  void markRow(Row& row, bool on);
  void askPageTags();
  void startAt(const Row& row, int32_t pointer);
  void startBeyond(const Row& row, int dir);
  int fill(int count, int dir, bool fromView = false);
  void reset();
  void refill(Refill mode);
  void afterFill();
  void showRows();
  void copyRow();
  void clearRecord();
  int pageSize();
  void scroll(rt::EventKind kind);
  void setNoStopsThumb(rt::EventKind kind, int left);

  // browse_locator.cpp: the locators, thumb stops and the thumb
  const rt::Field* locatorField() const;
  void clearOtherComponents();
  void typed(int key);
  void stepLocator(unsigned char c);
  void entryAccepted();
  void locatorIntoField();
  void stopsChanged();
  void stopsThumb();
  void drag(int position);

  // browse_tags.cpp: the tag buttons
  void tagOne(bool on);
  void tagAll(bool on);
  void nextTag(int dir);
  void nextTagOnPage(int dir);
  bool nextTagOnFullPage(int dir);
  bool narrowToTags();
  void toggleShowTagged();
  std::string tagValue() const;

  BrowseSetup setup_;
  rt::View view_;
  int list_ = 0, sheet_ = 0;
  struct {
    int insert = 0, change = 0, remove = 0, copy = 0, select = 0, close = 0;
    int tag = 0, untag = 0, tagAll = 0, untagAll = 0, nextTag = 0, prevTag = 0, showTagged = 0;
  } button_;
  std::vector<int> needRecord_;  // every button that acts on the highlighted record
  std::vector<int> entries_;     // locator entry of each sort order; 0 none

  std::deque<Row> rows_;
  // Each column's picture, parsed once when the window opens; none for a text shown as
  // it is worked out.
  std::vector<std::optional<rt::Picture>> pictures_;
  std::vector<Row> spare_;  // rows that left the list, whose storage the next rows reuse
  std::vector<rt::ListRow> shown_;  // storage for the page handed to the window next
  rt::ListRows shownPage_;          // the page last handed to the window
  int selected_ = 0;  // 1-based; 0 none
  int order_ = 0;     // 1-based; 0 before the first refresh
  std::vector<OrderState> orders_;
  bool showTagged_ = false;
  // The table's tagged pointers in ascending order while they are few (nullptr: many):
  // a page then tells its tags without asking the tag file row by row. Read again with
  // every rebuilt page, so that it holds what others tagged meanwhile.
  std::shared_ptr<const std::vector<int32_t>> knownTags_;
  int thumb_ = 0;
  bool selectionPosted_ = false;
  bool failed_ = false;  // a read error closes the browse
  std::vector<std::string> textStops_;
  std::vector<rt::Decimal> numberStops_;
  bool stopsAscend_ = false;  // the stops ascend: the thumb's stop is found by halves
  // What the stops were made from: the file as it stood, the order and the tags shown.
  struct StopsMade {
    rt::ChangeMark mark;
    int order = 0;
    std::shared_ptr<const std::vector<int32_t>> shownTags;  // while showing the tagged records only
    bool operator==(const StopsMade&) const = default;
  };
  StopsMade stopsMade_;
  // The stops of the orders left, each with what it was made from: a tab chosen again
  // finds its stops here while the file stands as it was, and reads no ends.
  struct KeptStops {
    StopsMade made;
    std::vector<std::string> text;
    std::vector<rt::Decimal> number;
  };
  std::vector<KeptStops> keptStops_;  // by order - 1
  void keepStops();
  bool stopsKept(const StopsMade& made);
  // What the page's rows were read from: the files as they stood before its oldest row was
  // read, the order, the tags shown and the page size. While all of it stands, reading
  // the page again where it stands would bring the same rows.
  struct PageMade {
    rt::ChangeMark file, tags;
    int order = 0;
    bool showTagged = false;
    int rows = 0;
    bool operator==(const PageMade&) const = default;
  };
  PageMade pageNow();
  bool pageStands();
  std::optional<PageMade> pageMade_;  // none: the rows were changed in the list itself
  // The first row is the view's first record, the last row its last, as the page's reads
  // found them: true only while pageMade_ holds.
  bool atStart_ = false, atEnd_ = false;
  int64_t reads_ = 0;
  // The listed file of the browse's thread, looked up once: every row read asks for it.
  mutable rt::DataFile* file_ = nullptr;
  int32_t chosen_ = 0;  // the record a picker's select button chose
  int pageShown_ = 0;   // the page size the rows were last shown for
};

// A picker's hand-back. A browse called with RequestSelect hands a record of its file back
// when it closes on a list with rows: the chosen one ("&Select", a double click) or else
// the highlighted one ("Close", the close box), read again as it stands in the file, in
// the file's buffer. An empty list (or one a read error closed) hands nothing back; the
// buffer is then cleared. The answer (1 or 2) does not tell the two apart; this does:
//
//   call(findProcedure("VORNA008"), rt::RequestSelect);
//   if (shell::handedBack(rec::MAIL)) copyTheClient();
//
// True when the picker of this thread that closed last listed `file` and handed a record
// back; false from the moment the next picker opens until it hands one back.
bool handedBack(const rt::Layout& file);

}  // namespace shell
