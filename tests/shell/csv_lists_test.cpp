// The selection of the export windows' lists, and what the export and import tables offer.
#include <gtest/gtest.h>

#include "runtime/value/record.h"
#include "shell/csv_lists.h"
#include "shell/export_tables.h"
#include "shell/import_tables.h"

namespace {

using shell::MarkedList;
namespace k = rt::key;

// Builds a click on a row, counted from 1. A plain click carries key 0, while one with modifiers
// carries MouseLeft combined with them.
rt::Event click(int row, int keys = 0) {
  rt::Event e{rt::EventKind::NewSelection, 1};
  e.row = row;
  e.key = keys ? k::MouseLeft | keys : 0;
  return e;
}
rt::Event alert(int code) {
  rt::Event e{rt::EventKind::AlertKey, 1};
  e.key = code;
  return e;
}
rt::Event moving(rt::EventKind kind) { return rt::Event{kind, 1}; }

// Rows in marked, highlight and anchor all count from 1, and an anchor of 0 means that none has
// been set.
struct SelectionCase {
  const char* name;
  std::vector<rt::Event> events;
  std::string marked;  // rows marked, "1 3"
  int highlight, anchor;
};

class Selection : public testing::TestWithParam<SelectionCase> {};

// Replays the case's events on ten unmarked rows with the highlight on row 1, then compares the
// marks, the highlight and the anchor.
TEST_P(Selection, FollowsTheRules) {
  const SelectionCase& c = GetParam();
  MarkedList l;
  for (int i = 0; i < 10; ++i) l.entries.push_back({"F" + std::to_string(i + 1), "@s1"});
  l.highlight = 1;
  // Each event must be reported as handled. The 4 is the page length: PageDown from row 2 lands on
  // row 6.
  for (const rt::Event& e : c.events) EXPECT_TRUE(l.apply(e, 4));
  std::string marked;
  for (int i = 0; i < l.size(); ++i)
    if (l.entries[i].mark) marked += (marked.empty() ? "" : " ") + std::to_string(i + 1);
  EXPECT_EQ(marked, c.marked);
  EXPECT_EQ(l.highlight, c.highlight);
  EXPECT_EQ(l.anchor, c.anchor);
}

// A Ctrl+click moves the anchor even when it clears a mark. In RangeReplacesOtherMarks, row 1 is
// marked, Ctrl on row 9 takes the anchor there, and Shift on row 3 marks 3 to 9 and drops row 1.
// Plain moves leave marks and anchor alone, so a later Shift still extends from the old anchor.
INSTANTIATE_TEST_SUITE_P(
    Table, Selection,
    testing::Values(
        SelectionCase{"NothingMarkedAtFirst", {}, "", 1, 0},
        SelectionCase{"ClickMarksOnlyTheRow", {click(3), click(5)}, "5", 5, 5},
        SelectionCase{"CtrlClickTogglesAndAnchors", {click(3), click(5, k::Ctrl), click(3, k::Ctrl)}, "5", 3, 3},
        SelectionCase{"ShiftClickMarksARangeUpwards", {click(6), click(2, k::Shift)}, "2 3 4 5 6", 2, 6},
        SelectionCase{"ShiftClickWithoutAnchorIsAClick", {click(4, k::Shift)}, "4", 4, 4},
        SelectionCase{"RangeReplacesOtherMarks", {click(1), click(9, k::Ctrl), click(3, k::Shift)}, "3 4 5 6 7 8 9", 3, 9},
        SelectionCase{"SpaceAndCtrlKeyToggleTheHighlight",
                      {moving(rt::EventKind::ScrollDown), alert(k::Space), moving(rt::EventKind::ScrollDown),
                       alert(k::CtrlKey)},
                      "2 3", 3, 3},
        SelectionCase{"PlainMovesOnlyMove", {click(2), moving(rt::EventKind::PageDown)}, "2", 6, 2},
        SelectionCase{"ShiftMovesExtend", {click(2), alert(k::Shift | k::Down), alert(k::Shift | k::PgDn)},
                      "2 3 4 5 6 7", 7, 2},
        SelectionCase{"CtrlShiftEndGoesToTheLast", {click(8), alert(k::Ctrl | k::Shift | k::End)}, "8 9 10", 10, 8},
        SelectionCase{"ShiftHomeGoesToTheFirst", {click(3), alert(k::Shift | k::Home)}, "1 2 3", 1, 3},
        SelectionCase{"ShiftKeyExtendsToTheHighlight", {click(2), moving(rt::EventKind::ScrollBottom), alert(k::ShiftKey)},
                      "2 3 4 5 6 7 8 9 10", 10, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The result of apply is left open here; what counts is that the highlight stays 0 and that
// highlighted() gives null instead of a row.
TEST(Selection, EmptyListTakesEverythingQuietly) {
  MarkedList l;
  for (const rt::Event& e : {click(1), alert(k::Space), alert(k::ShiftKey), moving(rt::EventKind::ScrollDown)})
    l.apply(e, 4);
  EXPECT_EQ(l.highlight, 0);
  EXPECT_EQ(l.highlighted(), nullptr);
}

// Every entry names a field or memo of its file.
TEST(Tables, OfferTheirFieldsInFull) {
  // Brings export fields and import targets, which are stored differently, into one shape so that
  // a single loop can check them.
  struct Offer {
    const rt::Layout* layout;
    std::vector<std::string> names;
    size_t count;
  };
  std::vector<Offer> offers;
  for (const shell::ExportTable* t : {&shell::mailExport(), &shell::checksExport()}) {
    // The count is picked by address, which relies on mailExport() returning the same object at
    // each call.
    Offer o{t->layout, {}, t == &shell::mailExport() ? 85u : 31u};
    for (const shell::ExportField& f : t->fields) o.names.push_back(f.name);
    offers.push_back(o);
  }
  for (const shell::ImportTable* t : {&shell::mailImport(), &shell::checksImport()})
    offers.push_back({t->layout, {t->targets.begin(), t->targets.end()}, t == &shell::mailImport() ? 101u : 39u});
  for (const Offer& o : offers) {
    EXPECT_EQ(o.names.size(), o.count);
    // A name may be found as a field or as a memo; a name that is neither is printed with the
    // failure.
    for (const std::string& n : o.names)
      EXPECT_TRUE(rt::findField(*o.layout, n) || rt::findMemo(*o.layout, n)) << n;
  }
}

}  // namespace
