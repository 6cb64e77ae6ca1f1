// The follow-up and appointment reports on their display lists: nine blocks a page, the
// fields where the page puts them, the appointment's check boxes, what the views let
// through, and the bar against its fixed 500.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/report/page.h"
#include "runtime/report/page_queue.h"
#include "runtime/report/printing.h"
#include "runtime/value/text.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/report_pages.h"

namespace testing_contacts {
namespace {

// The first names printed on a page, in order.
std::vector<std::string> names(const rt::report::Page& page) {
  std::vector<std::string> out;
  for (const std::string& t : at(page, 500 + 177, 0, true))
    if (t.rfind("First", 0) == 0 || t == "Xed" || t == "Yul") out.push_back(t);
  return out;
}
const rt::report::TextRun* find(const rt::report::Page& page, const std::string& text) {
  for (const auto* t : page.texts())
    if (rt::trim(t->text) == text) return t;
  return nullptr;
}

constexpr int kLeft = 500, kTop = 1000, kDatedBlock = 938;

class DatedReport : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    sink_ = std::make_shared<KeepingSink>();
    rt::report::setPageSink(sink_);
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    ContactsTest::TearDown();
  }
  int32_t report(const char* procedure, const std::string& scenario) {
    int32_t response = 0;
    EXPECT_EQ(play("today 2024-03-15\n" + scenario,
                   [&] {
                     shell::findProcedure(procedure)();
                     response = rt::ProcedureResponse;
                   }),
              0)
        << transcript;
    return response;
  }
  // `n` follow-ups, first names First100..., contact days from the past on.
  static void followUps(int n) {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.create() && f.open() && f.stream());
    for (int i = 0; i < n; ++i) {
      f.rec.clear();
      f.rec.setString(rec::MAI_FIRSTNAME, "First" + std::to_string(100 + i));
      f.rec.setString(rec::MAI_LASTNAME, "Last");
      f.rec.setInt(rec::MAI_CONTDAY, rt::makeDate(3, 1, 2024) + i);
      f.rec.setString(rec::MAI_FOLLOWUP, "Call Back");
      f.rec.setString(rec::MAI_PHONE1, "Home Phone");
      f.rec.setString(rec::MAI_HOMEPHONE, "555-0100");
      f.rec.setInt(rec::MAI_DATE, rt::makeDate(1, 2, 2024));
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(f.flush());
  }
  std::shared_ptr<KeepingSink> sink_;
};

TEST_F(DatedReport, TenFollowUpsGiveNineBlocksAndATenthOnPageTwo) {
  followUps(10);
  addContact({{"MAI:FIRSTNAME", "Nodate"}, {"MAI:FOLLOWUP", "Call Back"}});
  EXPECT_EQ(report("VORNA070", kPrint), rt::ResponseCompleted);
  EXPECT_TRUE(said("open #2 \"Generating Report\"")) << transcript;
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  const rt::report::Page& one = pages[0];
  // In contact-day order, the first (a day long past) included: the report does not
  // look at today.
  EXPECT_EQ(names(one).size(), 9u);
  EXPECT_EQ(at(one, kLeft + 177, kTop + 42), std::vector<std::string>{"First100"});
  EXPECT_EQ(at(one, kLeft + 177, kTop + 42 + 8 * kDatedBlock), std::vector<std::string>{"First108"});
  EXPECT_EQ(names(pages[1]), std::vector<std::string>{"First109"});
  EXPECT_EQ(at(pages[1], kLeft + 5542, 10250 + 83), std::vector<std::string>{"Page:"});
  EXPECT_EQ(at(pages[1], kLeft + 6042, 10250 + 73), std::vector<std::string>{"2"});
  // The band's fields at their places.
  EXPECT_EQ(at(one, kLeft + 2563, kTop + 31), std::vector<std::string>{"Home Phone"});
  EXPECT_EQ(at(one, kLeft + 3438, kTop + 31), std::vector<std::string>{"555-0100"});
  EXPECT_EQ(at(one, kLeft + 5594, kTop + 31), std::vector<std::string>{"Date Entered"});
  EXPECT_EQ(at(one, kLeft + 5615, kTop + 188), std::vector<std::string>{"Last Access"});
  EXPECT_EQ(at(one, kLeft + 6500, kTop + 31), std::vector<std::string>{"01/02/24"});
  EXPECT_EQ(at(one, kLeft + 177, kTop + 677), std::vector<std::string>{"Call Back"});
  // The title in 18 points, bold, italic and underlined.
  const rt::report::TextRun* title = find(one, "Report By Search Selection");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x, kLeft + 94);
  EXPECT_EQ(title->font.size, 18);
  EXPECT_TRUE(title->font.bold && title->font.italic && title->font.underline);
  EXPECT_TRUE(find(one, "Page:")->font.bold);
}

// The appointment's last line: type, date, time and the two boxes, ticked by any text;
// the follow-up kind is not printed; a name without an appointment date is left out.
TEST_F(DatedReport, AppointmentsPrintTheirBoxesTickedByAnyText) {
  const std::string day = std::to_string(rt::makeDate(3, 20, 2024));
  addContact({{"MAI:FIRSTNAME", "Xed"}, {"MAI:APPOINTMENTDATE", day}, {"MAI:AM", "X"}, {"MAI:PM", "yes"},
              {"MAI:APPOITMENTTYPE", "Business"}, {"MAI:APPOINTMENTSUBJECT", "Plans"}, {"MAI:APPOINTMENTTIME", "0930"},
              {"MAI:FOLLOWUP", "Call Back"}});
  addContact({{"MAI:FIRSTNAME", "Yul"}, {"MAI:APPOINTMENTDATE", day + "1"}});
  addContact({{"MAI:FIRSTNAME", "Zed"}, {"MAI:APPOINTMENTSUBJECT", "No date"}});
  EXPECT_EQ(report("VORNA071", kPrint), rt::ResponseCompleted);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 1u);
  const rt::report::Page& page = pages[0];
  EXPECT_EQ(names(page), (std::vector<std::string>{"Xed", "Yul"}));
  EXPECT_EQ(at(page, kLeft + 5167, kTop + 438), std::vector<std::string>{"Plans"});
  EXPECT_EQ(at(page, kLeft + 188, kTop + 656), std::vector<std::string>{"Business"});
  EXPECT_EQ(at(page, kLeft + 5167, kTop + 656), std::vector<std::string>{"03/20/24"});
  EXPECT_EQ(at(page, kLeft + 5792, kTop + 656), std::vector<std::string>{"09:30"});
  EXPECT_EQ(at(page, kLeft + 5146, kTop + 31), std::vector<std::string>{"Date Entered"});
  EXPECT_EQ(find(page, "Call Back"), nullptr);
  // Ticks: two diagonals in each box of the first block, none in the second.
  const auto ticks = [&](int top) {
    int n = 0;
    for (const auto& item : page.items)
      if (const auto* l = std::get_if<rt::report::LineItem>(&item);
          l && l->y1 != l->y2 && l->y1 >= top + 646 && l->y1 < top + kDatedBlock)
        ++n;
    return n;
  };
  EXPECT_EQ(ticks(kTop), 4);
  EXPECT_EQ(ticks(kTop + kDatedBlock), 0);
  EXPECT_EQ(at(page, kLeft + 6250, 0, true).size(), 0u);  // the captions stand beside the boxes
  EXPECT_NE(find(page, "AM"), nullptr);
  EXPECT_NE(find(page, "PM"), nullptr);
}

TEST_F(DatedReport, NoMatchingNameGivesNoPage) {
  addContact({{"MAI:FIRSTNAME", "Nodate"}});
  EXPECT_EQ(report("VORNA070", "press \"Print Report\"\npress \"OK\"\n"), rt::ResponseCancelled);
  EXPECT_EQ(report("VORNA071", "press \"Print Report\"\npress \"OK\"\n"), rt::ResponseCancelled);
  EXPECT_TRUE(sink_->pages().empty());
}

// A thousand follow-ups: the bar stands at 100% after 500 and stays; Cancel then drops
// the pages.
TEST_F(DatedReport, TheBarReachesItsEndAfterFiveHundred) {
  followUps(1000);
  EXPECT_EQ(report("VORNA070", R"(
press "Print Report"
press "OK"
wait 19
expect ?ProgressPctText shows " 95% Completed"
wait 1
expect ?ProgressPctText shows "100% Completed"
wait 5
expect ?ProgressPctText shows "100% Completed"
expect window "Generating Report"
press "Cancel"
expect no window "Generating Report"
)"),
            rt::ResponseCancelled);
  EXPECT_TRUE(sink_->pages().empty());
}

// Pages of both reports as the user sees them, to look at with ZR_KEEP_RENDERS=folder.
TEST_F(DatedReport, RendersToPngAndPdf) {
  followUps(3);
  addContact({{"MAI:FIRSTNAME", "Xed"}, {"MAI:LASTNAME", "Young"}, {"MAI:APPOINTMENTDATE", "81532"},
              {"MAI:AM", "X"}, {"MAI:APPOITMENTTYPE", "Business"}, {"MAI:APPOINTMENTSUBJECT", "Plans"},
              {"MAI:APPOINTMENTTIME", "0930"}, {"MAI:COMPANYNAME", "Young & Sons"}, {"MAI:PHONE1", "Home Phone"},
              {"MAI:HOMEPHONE", "555-0199"}});
  const char* keep = std::getenv("ZR_KEEP_RENDERS");
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : folder_ / "out";
  std::filesystem::create_directories(out);
  rt::report::setPageSink(std::make_shared<rt::report::FolderSink>(out.string()));
  report("VORNA070", kPrint);
  report("VORNA071", kPrint);
  for (const char* f : {"job1-page1.png", "job1.pdf", "job2-page1.png", "job2.pdf"})
    EXPECT_GT(std::filesystem::file_size(out / f), 1000u) << f;
}

}  // namespace
}  // namespace testing_contacts
