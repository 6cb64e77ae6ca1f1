// The plain report preview: its menus, its page spin, and printing all pages or none.
#include "runtime/window/procedure_state.h"
#include "shell/preview.h"
#include "tests/reports/fixture.h"

namespace reports_test {
namespace {

// One run of the preview over a report of numbered sheets; its results are copied out here for the
// test to check after the scenario. The page count stays the first field because the tests set it
// by position, as in PlainRun{5}.
struct PlainRun {
  int pages = 1;
  int32_t response = 0;
  size_t left = 0;

  // The returned function keeps a pointer to this object, so the PlainRun must outlive the
  // scenario that runs it.
  std::function<void()> main() {
    return [this] {
      withSheets(pages, [this](rt::report::PageQueue& queue, const std::string&) {
        shell::PreviewReportPlain(queue);
        response = rt::ProcedureResponse;
        // Counted before withSheets closes the report, so it shows what the preview itself left in
        // the queue.
        left = queue.size();
        // Becomes the report's print-on-close setting: 1 prints, while the 2 expected after Exit
        // or the close box does not.
        return response == 1;
      });
    };
  }
};

class PlainPreview : public ReportsTest {};

TEST_F(PlainPreview, OnePageDisablesTheSpinsAndTheViewMenu) {
  PlainRun run{1};
  scenario(R"sc(
    expect window "Report Preview"
    expect ?Page disabled
    expect ?Across disabled
    expect ?Down disabled
    expect ?ViewMenu disabled
    expect status 2 "Page 1 of 1"
    expect status 3 "No Zoom"
    press "Exit"
  )sc", run.main());
  EXPECT_EQ(run.response, 2);
}

TEST_F(PlainPreview, PageSpinMenusAndZoomChecks) {
  PlainRun run{5};
  // With two across, a step is two pages: Next goes from 3 to 5, where one page is left and the
  // status turns singular, and Previous returns to 3. Zooming then shows the group's first page,
  // p00003.zpg.
  scenario(R"sc(
    expect ?Page tip "Enter a page number from 1 to 5"
    expect ?PreviousItem disabled
    type "3" into "Page:"
    expect status 2 "Page 3 of 5"
    expect ?Thumb1 image "p00003.zpg"
    type "2" into "Across:"
    expect status 2 "Pages 3-4 of 5"
    press "Next Page(s)"
    expect status 2 "Page 5 of 5"
    expect ?NextItem disabled
    press "Previous Page(s)"
    expect status 2 "Pages 3-4 of 5"
    expect ?NoZoomItem checked
    press "Page Width"
    expect ?PageWidthItem checked
    expect ?NoZoomItem unchecked
    expect status 3 "Zoom (Page Width)"
    expect ?ZoomedPage image "p00003.zpg"
    press "300 Percent"
    expect status 3 "Zoom (300%)"
    press ?ZoomedPage
    expect status 3 "No Zoom"
    press "Jump to a page"
    type "5" into "Page:"
    press "OK"
    expect "Page:" shows "5"
    press "Change Display"
    type "1" into "Across"
    press "OK"
    expect status 2 "Page 5 of 5"
    press "Print"
  )sc", run.main());
  EXPECT_EQ(run.response, 1);
  EXPECT_EQ(run.left, 5u) << "the plain preview leaves the queue as it is";
  ASSERT_EQ(sink->jobs().size(), 1u);
  // Printing takes the whole report, although page 5 alone was on display when Print was pressed.
  EXPECT_EQ(sheetsOf(sink->jobs()[0]), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PlainPreview, CloseBoxPrintsNothing) {
  PlainRun run{3};
  scenario("close\n", run.main());
  EXPECT_EQ(run.response, 2);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(pageFoldersLeft(), 0);
}

}  // namespace
}  // namespace reports_test
