// Opaque text backgrounds: painted where something lies beneath them or where they have a
// colour of their own, left out over bare paper, where white would paint nothing.
#include <gtest/gtest.h>

#include "runtime/report/painted_cells.h"
#include "runtime/report/report.h"
#include "tests/report/fixture.h"

namespace rt::report {
namespace {

// P1 puts the shape and the fields in one band, P2 puts the shape in the form and the field in a
// detail band. Control positions count from their band, so A in P1 lands at x 500 + 100 = 600, y
// 500 + 50 = 550.
const char* kBackgrounds = R"json({
  "procedure": "BACKREP",
  "structures": {
    "P1$REPORT": {
      "type": "report",
      "at": [500, 500, 7500, 10000],
      "font": {"name": "Arial", "size": 10},
      "details": [
        {"name": "detail", "at": [0, 0, 7500, 600], "controls": [
          {"kind": "box", "at": [0, 0, 3000, 300], "outline": "#000000", "colour": "#C0C0C0"},
          {"kind": "field", "use": "A", "picture": "@s10", "at": [100, 50]},
          {"kind": "field", "use": "B", "picture": "@s10", "at": [4000, 50]},
          {"kind": "field", "use": "C", "picture": "@s10", "at": [6000, 50], "colour": "#FFFF00"},
          {"kind": "field", "use": "D", "picture": "@s10", "at": [100, 400], "transparent": true}
        ]}
      ]
    },
    "P2$REPORT": {
      "type": "report",
      "at": [500, 500, 7500, 10000],
      "font": {"name": "Arial", "size": 10},
      "form": {"at": [500, 500, 7500, 10000], "controls": [
        {"kind": "box", "at": [0, 0, 7500, 700], "outline": "#000000", "colour": "#C0C0C0"}
      ]},
      "details": [
        {"name": "detail", "at": [0, 0, 7500, 300], "controls": [
          {"kind": "field", "use": "A", "picture": "@s10", "at": [4000, 50]}
        ]}
      ]
    }
  }
})json";

// Backgrounds are told from declared boxes by having no outline; the grey boxes in the definitions
// have a black one.
std::vector<BoxItem> fills(const Page& page, Rgb fill) {
  std::vector<BoxItem> out;
  for (const auto& item : page.items)
    if (const auto* b = std::get_if<BoxItem>(&item); b && b->fill == fill && b->outline == kNone) out.push_back(*b);
  return out;
}

// Returns the first page only, so the bands asked for must fit on it. rec and queue are declared
// before report and so outlive it, and the page is read before the report's destructor runs.
Page printed(const std::string& label, int bands) {
  static const auto defs = parseReportDefinitions(kBackgrounds, "backgrounds");
  fixture::Record rec;
  rec.values = {{"A", "Alpha"}, {"B", "Bravo"}, {"C", "Charlie"}, {"D", "Delta"}};
  PageQueue queue;
  Report report(defs.at(label));
  report.setValues(rec.source());
  report.open(queue);
  for (int i = 0; i < bands; ++i) report.print();
  report.finish();
  return readPageFile(queue.entries().at(0));
}

TEST(Backgrounds, WhiteOnlyWhereSomethingLiesBeneathColourAlways) {
  const Page page = printed("P1$REPORT", 2);
  // A starts at y 550 over a grey box from 500 to 800, and again 600 lower in the second band.
  const auto white = fills(page, kWhite);
  // A over its band's grey box, once per band; B over bare paper and D transparent: none.
  ASSERT_EQ(white.size(), 2u);
  EXPECT_EQ(white[0].at.x, 600);
  EXPECT_EQ(white[1].at.x, 600);
  EXPECT_EQ(white[1].at.y - white[0].at.y, 600);
  EXPECT_EQ(fills(page, 0xFFFF00).size(), 2u) << "a colour of its own is painted on bare paper too";
  // The texts must still be there, so that a missing background is not just a missing field.
  EXPECT_NE(page.findText("Bravo"), nullptr);
  EXPECT_NE(page.findText("Delta"), nullptr);
}

TEST(Backgrounds, AnotherBandsShapeBeneathKeepsThem) {
  // Lines 300 apart from the top of the form's box (500 to 1200) down: the fourth below it.
  const auto white = fills(printed("P2$REPORT", 4), kWhite);
  // The backgrounds start at 500 + 50 and then every 300: 550, 850, 1150 and 1450. The box ends at
  // 1200, so the fourth gets none.
  ASSERT_EQ(white.size(), 3u);
  EXPECT_EQ(white[0].at.y, 550);
  EXPECT_EQ(white[1].at.y, 850);
  EXPECT_EQ(white[2].at.y, 1150) << "it reaches below the box, but starts over it";
}

TEST(Backgrounds, PaintedCellsTellBarePaper) {
  // Answers go by grid cell, not by exact overlap: a mark ending at x 120 is found from 121. Boxes
  // off the grid are expected to match others off the same side, even far apart, while a box
  // without width neither marks nor finds.
  struct Case {
    const char* what;
    Box marked, asked;
    bool any;
  } cases[] = {
      {"overlapping", {100, 100, 500, 200}, {400, 250, 100, 100}, true},
      {"apart", {100, 100, 500, 200}, {100, 400, 500, 200}, false},
      {"touching in one cell", {100, 100, 20, 20}, {121, 100, 5, 5}, true},
      {"left of the paper", {-300, 100, 100, 100}, {-50, 150, 10, 10}, true},
      {"far beyond the grid", {20000, 30000, 10, 10}, {40000, 50000, 10, 10}, true},
      {"nothing asked", {100, 100, 500, 200}, {200, 200, 0, 50}, false},
      {"nothing marked", {100, 100, 0, 200}, {100, 100, 500, 200}, false},
      {"across both halves of a row", {1000, 5000, 3000, 32}, {2040, 5000, 10, 10}, true},
  };
  // A fresh grid for each case keeps earlier marks out; asking again after clear() shows that the
  // mark is gone.
  for (const auto& c : cases) {
    PaintedCells cells;
    cells.mark(c.marked);
    EXPECT_EQ(cells.any(c.asked), c.any) << c.what;
    cells.clear();
    EXPECT_FALSE(cells.any(c.asked)) << c.what << ", cleared";
  }
}

}  // namespace
}  // namespace rt::report
