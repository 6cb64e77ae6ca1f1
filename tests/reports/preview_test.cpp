// The full report preview driven as a user would: paging through thumbnails, zooming,
// marking, deleting, jumping, and choosing the pages to print.
#include <filesystem>

#include "runtime/window/procedure_state.h"
#include "shell/preview.h"
#include "tests/reports/fixture.h"

namespace reports_test {
namespace {

// A report of numbered sheets shown in the preview; the pages it leaves are printed when
// it returns 1, as every report does.
struct PreviewRun {
  int pages = 1;
  uint8_t flag = 0;
  std::string caption;
  // Both are set while the scenario runs, so they mean something only after it. In these tests
  // result is 1 when the user goes on to print, and 2 when the preview is left by its exit button
  // or close box.
  int32_t result = 0, response = 0;
  // left counts the pages still queued and filesLeft the files still on disk, so a dropped page
  // whose file stayed behind shows as a difference. filesLeft is added to, not set: one PreviewRun
  // serves one run.
  size_t left = 0, filesLeft = 0;

  // The returned function holds a pointer to this object, not a copy, so the PreviewRun has to
  // outlive the scenario that calls it.
  std::function<void()> main() {
    return [this] {
      withSheets(pages, [this](rt::report::PageQueue& queue, const std::string& folder) {
        result = shell::PreviewReport(queue, flag, caption);
        response = rt::ProcedureResponse;
        left = queue.size();
        for (const auto& e : std::filesystem::directory_iterator(folder)) filesLeft += e.is_regular_file();
        return result == 1;
      });
    };
  }
};

class Preview : public ReportsTest {};

// Two across by two down make four thumbnails, so paging goes 1-4, 5-8, then 9-10 with the spare
// thumbnails hidden. Go To Last Page puts page 10 alone in the first thumbnail instead of showing
// a full last group. Stepping Across to 3 gives 3 x 2 = 6 thumbnails, pages 1-6.
TEST_F(Preview, TenPagesTwoByTwoPageOnInFours) {
  PreviewRun run{10};
  scenario(R"sc(
    expect window "Report Preview"
    expect status 2 "No Zoom"
    expect status 5 "Page 1 of 10"
    type "2" into "Across:"
    type "2" into "Down:"
    expect status 5 "Pages 1-4 of 10"
    expect ?PreviousButton disabled
    press "Next Page"
    expect status 5 "Pages 5-8 of 10"
    expect ?Thumb1 image "p00005.zpg"
    key PgDn
    expect status 5 "Pages 9-10 of 10"
    expect ?Thumb2 image "p00010.zpg"
    expect ?Thumb3 hidden
    expect ?NextButton disabled
    press "Previous Page"
    expect status 5 "Pages 5-8 of 10"
    press "Go To Last Page"
    expect status 5 "Page 10 of 10"
    expect ?Thumb1 image "p00010.zpg"
    expect ?Thumb2 hidden
    press "Go To First Page"
    expect status 5 "Pages 1-4 of 10"
    key Up on ?Across
    expect "Across:" shows "3"
    expect status 5 "Pages 1-6 of 10"
    press "Exit Without Printing Report"
  )sc", run.main());
  EXPECT_EQ(run.result, 2);
  EXPECT_EQ(run.response, 2);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(pageFoldersLeft(), 0);
}

// With one page the paging buttons stay enabled and pressing them leaves page 1 showing, whereas
// the ten-page report disables the button that has nowhere to go. The close box counts as leaving
// without printing.
TEST_F(Preview, OnePageFillsTheWindowAndPagingChangesNothing) {
  PreviewRun run{1};
  scenario(R"sc(
    expect ?Thumb1 image "p00001.zpg"
    expect ?PreviousButton enabled
    expect ?NextButton enabled
    press "Next Page"
    press "Previous Page"
    expect status 5 "Page 1 of 1"
    close
  )sc", run.main());
  EXPECT_EQ(run.result, 2);
  // The single thumbnail of a window whose area is 315 x 200 below its tool bar: as tall
  // as that area allows, less the unit of margin above and below.
  EXPECT_NE(transcript.find("move #1.18 1,1,165,198"), std::string::npos) << transcript;
}

// A click on a thumbnail zooms that page at Page Width, and paging then goes one page at a time
// with the zoom kept. A click on the zoomed page returns to thumbnails starting from it: three fit
// across, but from page 2 of 3 only two are left. Dismissing the pop-up menu changes no mode.
TEST_F(Preview, ZoomByClickPopupAndKeys) {
  PreviewRun run{3};
  scenario(R"sc(
    type "3" into "Across:"
    press ?Thumb2
    expect status 2 "Page Width"
    expect status 5 "Page 2 of 3"
    expect ?ZoomedPage image "p00002.zpg"
    press "Next Page"
    expect ?ZoomedPage image "p00003.zpg"
    expect ?NextButton disabled
    press ?ZoomButton
    choose popup "200%"
    expect status 2 "Zoom (200%)"
    key Down
    key Right
    press "Previous Page"
    expect ?ZoomedPage image "p00002.zpg"
    press ?ZoomedPage
    expect status 2 "No Zoom"
    expect status 5 "Pages 2-3 of 3"
    press ?ZoomButton
    choose nothing
    expect status 2 "No Zoom"
    press "Exit Without Printing Report"
  )sc", run.main());
  // At 200% the natural 544 x 650 doubles; the keys scroll it by 51 down and 52 across.
  EXPECT_NE(transcript.find("view #1.26 1088x1300 at 0,51\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("view #1.26 1088x1300 at 52,51\n"), std::string::npos) << transcript;
  // The pop-up menu checks the current mode.
  EXPECT_NE(transcript.find("popup \"-No Zoom | - | +Page Width | -50% | -75% | -100% | -200% | -300%\""),
            std::string::npos);
  EXPECT_NE(transcript.find("popup \"+No Zoom | - | -Page Width"), std::string::npos);
}

// The Across and Down spins keep the focus while a page is zoomed (a page takes none), so
// the arrow keys reach them: zoomed, they scroll the page all the same; over thumbnails
// Up and Down step the spin.
TEST_F(Preview, ArrowKeysOnTheSpinsScrollTheZoomedPage) {
  PreviewRun run{3};
  scenario(R"sc(
    press ?ZoomButton
    choose popup "100%"
    key Down on ?Across
    key Right on ?Down
    expect status 2 "Zoom (100%)"
    expect "Across:" shows "1"
    press ?ZoomButton
    choose popup "No Zoom"
    key Up on ?Down
    expect "Down:" shows "2"
    expect status 5 "Pages 1-2 of 3"
    press "Exit Without Printing Report"
  )sc", run.main());
  // One key went to each spin and both moved the same page. The steps are 51 and 52 here as at
  // 200%, so they do not grow with the zoom.
  EXPECT_NE(transcript.find("view #1.20 544x650 at 52,51\n"), std::string::npos) << transcript;
}

// Page 7 stays the first one shown through the cancelled jump and the change of display. Down is
// limited to 10, so 12 becomes 10; 3 x 10 gives room for thirty thumbnails, but only pages 7-10
// remain to fill it.
TEST_F(Preview, JumpAndChangeDisplay) {
  PreviewRun run{10};
  scenario(R"sc(
    press "Jump To Page ??"
    expect window "Jump to a Report Page"
    expect "Page:" shows "1"
    type "7" into "Page:"
    press "OK"
    expect status 5 "Page 7 of 10"
    press "Jump To Page ??"
    type "4" into "Page:"
    press "Cancel"
    expect status 5 "Page 7 of 10"
    press ?DisplayButton
    expect window "Change the Report Display"
    type "3" into "Across"
    type "12" into "Down"
    press "OK"
    expect "Down:" shows "10"
    expect status 5 "Pages 7-10 of 10"
    press "Exit Without Printing Report"
  )sc", run.main());
}

// Which pages print for each choice of the print range window, with page 3 of 5 marked.
struct RangeCase {
  const char* name;
  // Scenario lines played while the print range window is open, just before its OK. Empty keeps
  // the window's default, the whole report.
  const char* choose;
  std::vector<int> printed;
};

class PreviewRanges : public ReportsTest, public testing::WithParamInterface<RangeCase> {};

// Only page 3 is marked: moving on to page 4 clears the Marked status, so the mark belongs to the
// page and not to the preview. From stays disabled until a range is asked for.
TEST_P(PreviewRanges, PrintOnlyTheChosenPages) {
  PreviewRun run{5};
  scenario(std::string(R"sc(
    press "Jump To Page ??"
    type "3" into "Page:"
    press "OK"
    press "Mark Page"
    expect status 4 "Marked"
    expect ?MarkButton tip "Unmark Page"
    press "Next Page"
    expect status 4 ""
    press "Print The Report"
    expect window "Print Options"
    expect ?From disabled
  )sc") + GetParam().choose + R"sc(
    press "OK"
    expect no window "Report Preview"
  )sc", run.main());
  EXPECT_EQ(run.result, 1);
  const auto jobs = sink->jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(sheetsOf(jobs[0]), GetParam().printed);
  EXPECT_EQ(run.filesLeft, GetParam().printed.size()) << "dropped pages leave the disk at once";
  EXPECT_EQ(pageFoldersLeft(), 0);
}

// RangeClamped asks for pages 4 to 9 of a five-page report and gets 4 and 5: a To beyond the end
// is cut to the last page, not refused.
INSTANTIATE_TEST_SUITE_P(
    Choices, PreviewRanges,
    testing::Values(RangeCase{"All", "", {1, 2, 3, 4, 5}},
                    RangeCase{"Marked", "press \"Marked Pages Only\"", {3}},
                    RangeCase{"Unmarked", "press \"Unmarked Pages Only\"", {1, 2, 4, 5}},
                    RangeCase{"Range", "press \"Range of Pages\"\ntype \"2\" into \"From:\"\ntype \"4\" into \"To:\"",
                              {2, 3, 4}},
                    RangeCase{"RangeClamped", "press \"Range of Pages\"\ntype \"4\" into \"From:\"\ntype \"9\" into \"To:\"",
                              {4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// No page is marked, so the two choices that depend on marks are disabled. From 4 to 2 takes in no
// page: the queue and the folder end empty and no job is sent, yet the result is 1 because the
// user confirmed.
TEST_F(Preview, RangeFromAboveToPrintsNothingYetReturnsOne) {
  PreviewRun run{5};
  scenario(R"sc(
    press "Print The Report"
    expect ?MarkedRadio disabled
    expect ?UnmarkedRadio disabled
    press "Range of Pages"
    expect ?From enabled
    type "4" into "From:"
    type "2" into "To:"
    press "OK"
  )sc", run.main());
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.left, 0u);
  EXPECT_EQ(run.filesLeft, 0u);
  EXPECT_TRUE(sink->jobs().empty());
}

TEST_F(Preview, CancelledPrintRangeKeepsThePreviewOpen) {
  PreviewRun run{2};
  scenario(R"sc(
    press "Print The Report"
    press "Cancel"
    expect active "Report Preview"
    press "Exit Without Printing Report"
  )sc", run.main());
  EXPECT_EQ(run.result, 2);
  EXPECT_TRUE(sink->jobs().empty());
}

// Pages are counted by position while their files keep their names: once the last and then the
// first of five are deleted, Page 1 of 3 shows p00002.zpg. Deleting the last page steps back to
// the one before; deleting the first shows the next.
TEST_F(Preview, DeletingTheLastPageShowsTheOneBefore) {
  PreviewRun run{5};
  scenario(R"sc(
    press "Go To Last Page"
    expect status 5 "Page 5 of 5"
    press "Delete Page"
    expect status 5 "Page 4 of 4"
    expect ?Thumb1 image "p00004.zpg"
    press "Go To First Page"
    press "Delete Page"
    expect status 5 "Page 1 of 3"
    expect ?Thumb1 image "p00002.zpg"
    press "Print The Report"
    press "OK"
  )sc", run.main());
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(sheetsOf(sink->jobs()[0]), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(pageFoldersLeft(), 0) << "the deleted pages' files went with the report's folder";
}

// With two thumbnails up there is no single page to act on, so both buttons are ignored. The mark
// button goes by a neutral text here, not Mark Page or Unmark Page.
TEST_F(Preview, DeleteAndMarkDoNothingOverSeveralThumbnails) {
  PreviewRun run{4};
  scenario(R"sc(
    type "2" into "Across:"
    press "Delete Page"
    press "Mark / Unmark Page For Printing"
    expect status 5 "Pages 1-2 of 4"
    expect status 4 ""
    press "Exit Without Printing Report"
  )sc", run.main());
  EXPECT_EQ(run.left, 4u);
}

// Every page deleted: nothing to show, mark, delete, jump to or print.
TEST_F(Preview, EveryPageDeletedShowsAnEmptyDisplay) {
  PreviewRun run{2};
  scenario(R"sc(
    press "Delete Page"
    press "Delete Page"
    expect ?Thumb1 hidden
    expect status 5 ""
    expect ?PrintButton disabled
    expect ?MarkButton disabled
    expect ?DeleteButton disabled
    expect ?JumpButton disabled
    expect ?FirstButton disabled
    expect ?PreviousButton disabled
    expect ?NextButton disabled
    expect ?LastButton disabled
    press ?ZoomButton
    choose popup "Page Width"
    expect ?ZoomedPage hidden
    type "2" into "Across:"
    expect ?Thumb2 hidden
    press "Exit Without Printing Report"
  )sc", run.main());
  EXPECT_EQ(run.result, 2);
  EXPECT_EQ(run.left, 0u);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(pageFoldersLeft(), 0);
}

TEST_F(Preview, PageNumbersArePatchedCentred) {
  PreviewRun run{7};
  scenario(R"sc(
    press "Print The Report"
    press "OK"
  )sc", run.main());
  ASSERT_EQ(sink->jobs().size(), 1u);
  const auto pages = sink->jobs()[0].pages;
  ASSERT_EQ(pages.size(), 7u);
  // "Page 2 of 7" is 11 characters and the patched text 19, so four blanks go on each side.
  EXPECT_EQ(pages[1], (std::vector<std::string>{"Sheet 2", "    Page 2 of 7    "}));
  EXPECT_EQ(pages[6][1], "    Page 7 of 7    ");
}

// Trailing blanks of the caption are dropped for the title. With flag 1 the caption is ignored and
// the window keeps its own title.
TEST_F(Preview, CaptionBecomesTheTitleOnlyWithFlagZero) {
  PreviewRun titled{1, 0, "Invoices   "};
  scenario("expect window \"Invoices\"\nclose\n", titled.main());
  PreviewRun kept{1, 1, "Invoices"};
  scenario("expect window \"Report Preview\"\nclose\n", kept.main());
}

}  // namespace
}  // namespace reports_test
