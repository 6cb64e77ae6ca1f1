// The previews' arithmetic: the thumbnail cells, the zoomed sizes, the page steps and the
// page texts.
#include <gtest/gtest.h>

#include "runtime/report/page.h"
#include "shell/preview_layout.h"

namespace shell::preview {
namespace {

const Size kLetter = naturalSize(8500, 11000);

TEST(PreviewLayout, LetterPageAtItsNaturalSize) {
  EXPECT_EQ(kLetter, (Size{544, 650}));
  EXPECT_EQ(naturalSize(9500, 4125), (Size{608, 244})) << "an envelope, landscape";
}

struct CellCase {
  Size window;
  int across, down;
  std::vector<Cell> cells;
};

class ThumbnailCells : public testing::TestWithParam<CellCase> {};

TEST_P(ThumbnailCells, KeepThePageProportions) {
  const CellCase& c = GetParam();
  EXPECT_EQ(thumbnailCells(c.window, c.across, c.down, kLetter), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThumbnailCells,
    testing::Values(
        // One cell: as tall as the window below the tool bar allows, the width following.
        CellCase{{315, 200}, 1, 1, {{1, 1, 150, 180}}},
        // Two by two: gaps of 3 between cells.
        CellCase{{315, 200}, 2, 2, {{1, 1, 73, 88}, {77, 1, 73, 88}, {1, 92, 73, 88}, {77, 92, 73, 88}}},
        // A tall narrow window: the width rules and the height follows.
        CellCase{{200, 900}, 1, 2, {{1, 1, 198, 236}, {1, 240, 198, 236}}},
        // Counts out of range are taken as their nearest end.
        CellCase{{100, 100}, 0, 0, {{1, 1, 66, 80}}}));

TEST(PreviewLayout, ZoomedSizes) {
  const Size window{315, 200};
  EXPECT_EQ(zoomedSize(Zoom::PageWidth, window, kLetter), (Size{315, 376}));
  EXPECT_EQ(zoomedSize(Zoom::Percent50, window, kLetter), (Size{272, 325}));
  EXPECT_EQ(zoomedSize(Zoom::Percent75, window, kLetter), (Size{408, 487}));
  EXPECT_EQ(zoomedSize(Zoom::Percent100, window, kLetter), kLetter);
  EXPECT_EQ(zoomedSize(Zoom::Percent300, window, kLetter), (Size{1632, 1950}));
}

// Ten pages two by two: Next goes 1, 5, 9 and stops at 9; Previous never below 1.
TEST(PreviewLayout, PageSteps) {
  int page = 1;
  std::vector<int> seen{page};
  while (canGoOn(page, 4, 10)) seen.push_back(page = nextPage(page, 4, 10));
  EXPECT_EQ(seen, (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(nextPage(9, 4, 10), 9);
  EXPECT_EQ(previousPage(3, 4), 1);
  EXPECT_FALSE(canGoBack(1));
  EXPECT_EQ(nextPage(10, 1, 10), 10);
}

TEST(PreviewLayout, PageTexts) {
  EXPECT_EQ(pagesText(1, 4, 10), "Pages 1-4 of 10");
  EXPECT_EQ(pagesText(9, 4, 10), "Pages 9-10 of 10");
  EXPECT_EQ(pagesText(10, 4, 10), "Page 10 of 10");
  EXPECT_EQ(pagesText(3, 1, 5), "Page 3 of 5");
}

TEST(PreviewLayout, ZoomPopupChecksTheCurrentMode) {
  EXPECT_EQ(zoomPopup(Zoom::None), "+No Zoom|-|-Page Width|-50%|-75%|-100%|-200%|-300%");
  EXPECT_EQ(zoomPopup(Zoom::Percent200), "-No Zoom|-|-Page Width|-50%|-75%|-100%|+200%|-300%");
  EXPECT_EQ(zoomOfChoice(2), Zoom::PageWidth);
  EXPECT_EQ(zoomOfChoice(7), Zoom::Percent300);
}

// The page number written over the placeholder: both numbers trimmed, centred in 19
// characters with the odd blank on the left.
TEST(PreviewLayout, PageNumberText) {
  EXPECT_EQ(rt::report::pageNumberText(3, 12), "    Page 3 of 12   ");
  EXPECT_EQ(rt::report::pageNumberText(2, 7), "    Page 2 of 7    ");
  EXPECT_EQ(rt::report::pageNumberText(123456, 123456), "Page 12345 of 12345");
}

}  // namespace
}  // namespace shell::preview
