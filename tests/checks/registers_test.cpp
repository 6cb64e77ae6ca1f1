// The registers of the tagged checks and drafts: their pages against the layout tables,
// which checks each lists and in what order, the texts cut to their columns, no page when
// nothing is tagged, and the page break that keeps every line on the paper with the
// header above it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/report/definition.h"
#include "runtime/report/layout.h"
#include "runtime/report/render.h"
#include "shell/procedures.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/checks/checks_fixture.h"
#include "tests/reports/keeping_sink.h"

namespace testing_checks {
namespace {

using rt::report::Align;
using rt::report::ControlKind;

// ---- The pages as defined -------------------------------------------------------------

struct RegisterRow {
  ControlKind kind;
  std::string what;  // the text, or the bound name
  std::string picture;
  rt::report::Rect at;
  rt::report::RunFont font{"Arial", 10};
  Align align = Align::Left;
};

const rt::report::RunFont kTitle{"Arial", 12, true}, kBold{"Arial", 10, true};

struct RegisterPage {
  const char* procedure;
  std::vector<RegisterRow> header, detail;
};

std::vector<RegisterRow> draftHeader() {
  return {{String, "Check Register", "", {604, 21, 0, 0}, kTitle},
          {String, "Amount", "", {7135, 271, 0, 0}},
          {String, "Pay To", "", {2000, 281, 0, 0}},
          {String, "Draft Day", "", {4250, 281, 0, 0}},
          {String, "Drafts Left", "", {5115, 281, 698, 208}},
          {String, "Check Number", "", {979, 292, 969, 208}},
          {String, "Date", "", {385, 313, 469, 156}},
          {Line, "", "", {281, 531, 7646, 0}}};
}
std::vector<RegisterRow> draftDetail() {
  return {{Field, "CHE:AMOUNT", "@n$*10.2", {7167, 21, 0, 0}, kBold},
          {Field, "CHE:CHECKDATE", "@D1", {135, 31, 0, 0}, {"Arial", 10}, Align::Right},
          {Field, "CHE:CHECKNUMBER", "@S10", {1021, 31, 0, 0}},
          {Field, "CHE:PAYTO", "@s30", {1979, 31, 2188, 229}},
          {Field, "CHE:X1", "@s2", {4417, 31, 417, 208}},
          {Field, "CHE:X2", "@s3", {5313, 31, 458, 208}}};
}
// The check register's page: a memo column in place of the draft day and drafts left.
std::vector<RegisterRow> checkHeader() {
  auto rows = draftHeader();
  rows.erase(rows.begin() + 3, rows.begin() + 5);
  rows.push_back({String, "Memo", "", {4698, 313, 0, 0}});
  return rows;
}
std::vector<RegisterRow> checkDetail() {
  auto rows = draftDetail();
  rows.resize(4);
  rows.push_back({Field, "CHE:CHECKMEMO", "@S40", {4208, 31, 2917, 208}});
  return rows;
}

void expectBand(const rt::report::BandDef& band, const std::vector<RegisterRow>& want, const rt::report::FontDef& reportFont) {
  ASSERT_EQ(band.controls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const rt::report::ControlDef& got = band.controls[i];
    const RegisterRow& w = want[i];
    SCOPED_TRACE(std::to_string(i) + ": " + w.what);
    EXPECT_EQ(got.kind, w.kind);
    EXPECT_EQ(w.kind == String ? got.text : got.use, w.what);
    EXPECT_EQ(got.picture, w.picture);
    EXPECT_EQ(got.at, w.at);
    EXPECT_EQ(got.align, w.align);
    if (w.kind != Line) {
      EXPECT_EQ(rt::report::runFont(got.font, reportFont), w.font);
    }
  }
}

class RegisterPages : public testing::TestWithParam<RegisterPage> {};

// Both pages: the header band at the top of every page, a line per check flowing down an
// area that ends a quarter inch above the paper's bottom edge.
TEST_P(RegisterPages, HoldEveryControlOfTheirTable) {
  const RegisterPage& c = GetParam();
  const auto def = rt::report::findReportDefinition(ZANDREL_TESTS_DIR "/../windows", c.procedure, "P1$REPORT");
  EXPECT_EQ(def->paper, rt::report::kLetter);
  EXPECT_EQ(def->area, (rt::report::Rect{250, 1148, 8250, 10750 - 1148}));
  EXPECT_EQ(def->font.name, "Arial");
  EXPECT_EQ(def->font.size, 10);
  EXPECT_EQ(def->header.at, (rt::report::Rect{260, 250, 8219, 604}));
  EXPECT_TRUE(def->footer.empty() && def->form.empty());
  ASSERT_EQ(def->details.size(), 1u);
  EXPECT_EQ(def->details[0].at.h, 219);
  expectBand(def->header, c.header, def->font);
  expectBand(def->details[0], c.detail, def->font);
}

INSTANTIATE_TEST_SUITE_P(Registers, RegisterPages,
                         testing::Values(RegisterPage{"VORNA024", checkHeader(), checkDetail()},
                                         RegisterPage{"VORNA091", draftHeader(), draftDetail()}),
                         [](const testing::TestParamInfo<RegisterPage>& i) { return std::string(i.param.procedure); });

// ---- Runs over checks -----------------------------------------------------------------

using reports_test::kPrint;
// Where a line's check number and its page's title stand on the paper.
constexpr int kNumberX = 250 + 1021, kTitleX = 260 + 604, kTitleY = 250 + 21, kFirstLine = 1148 + 31;
constexpr int kLine = 219;

class Registers : public ChecksPrintTest {
 protected:
  static int32_t check(const std::string& number, const std::string& date, Values more = {}) {
    Values values{{"CHE:FIRSTNAME", "Ann"}, {"CHE:LASTNAME", "Able"}, {"CHE:CHECKNUMBER", number},
                  {"CHE:CHECKDATE", date},  {"CHE:AMOUNT", "125.50"}, {"CHE:PAYTO", "Acme Supply"},
                  {"CHE:CHECKMEMO", "March"}};
    const int32_t p = addCheck(values);
    if (more.size() == 0) return p;
    auto f = stored(rec::CHECKS, p);
    for (const auto& [field, value] : more) f->rec.setText(*rt::findField(rec::CHECKS, field), value);
    EXPECT_TRUE(f->put());
    return p;
  }
  // Runs a register as its list does: the tags of the list's table set.
  void print(const char* procedure, int16_t table, const std::vector<int32_t>& tagged,
             const std::string& scenario = kPrint) {
    const int rc = play(scenario, [&] {
      for (int32_t p : tagged) shell::SetTag_(table, p, "Ann");
      shell::findProcedure(procedure)();
    });
    EXPECT_EQ(rc, 0) << transcript;
  }
  // The check numbers listed, page by page, top to bottom.
  std::vector<std::vector<std::string>> numbers() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& page : sink_->pages()) out.push_back(reports_test::textsAt(page, kNumberX, 0, true));
    return out;
  }
};

using Pages = std::vector<std::vector<std::string>>;

// The check register lists the tagged checks that are printed, by date; a tagged check
// without a date comes first.
TEST_F(Registers, TheCheckRegisterListsTheTaggedPrintedChecksByDate) {
  const int32_t late = check("1003", "2024-03-20", {{"CHE:DONE", "Y"}}),
                early = check("1001", "2024-01-05", {{"CHE:DONE", "Y"}}),
                undated = check("1000", "", {{"CHE:DONE", "Y"}}), unprinted = check("1004", "2024-02-01"),
                untagged = check("1005", "2024-02-02", {{"CHE:DONE", "Y"}});
  (void)untagged;
  print("VORNA024", rec::PrintedChecksTagTable, {late, early, undated, unprinted});
  EXPECT_EQ(numbers(), (Pages{{"1000", "1001", "1003"}}));
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(reports_test::textsAt(pages[0], 250 + 4208, kFirstLine + kLine), std::vector<std::string>{"March"});
  EXPECT_EQ(reports_test::textsAt(pages[0], 250 + 7167, kFirstLine - 31 + 21), std::vector<std::string>{"***$125.50"});
  EXPECT_EQ(pages[0].findText("Draft Day"), nullptr);
}

// The draft register lists the tagged drafts with drafts left, their draft day and drafts
// left cut to two and three characters.
TEST_F(Registers, TheDraftRegisterListsTheTaggedDraftsWithDraftsLeft) {
  const int32_t a = check("2001", "2024-03-01", {{"CHE:X1", "15"}, {"CHE:X2", "1200"}}),
                b = check("2002", "2024-03-02", {{"CHE:X1", "15th"}, {"CHE:X2", "3"}}),
                none = check("2003", "2024-03-03", {{"CHE:X1", "1"}, {"CHE:X2", "0"}}),
                untagged = check("2004", "2024-03-04", {{"CHE:X1", "1"}, {"CHE:X2", "4"}});
  (void)untagged;
  print("VORNA091", rec::DraftsTagTable, {b, a, none});
  EXPECT_EQ(numbers(), (Pages{{"2001", "2002"}}));
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(reports_test::textsAt(pages[0], 250 + 4417, 0, true), (std::vector<std::string>{"15", "15"}));
  EXPECT_EQ(reports_test::textsAt(pages[0], 250 + 5313, 0, true), (std::vector<std::string>{"120", "3"}));
  EXPECT_EQ(pages[0].findText("Memo"), nullptr);
}

struct NothingCase {
  const char* procedure;
  int16_t table;
  const char* field;  // the check tagged in `table`, yet not for this register
  const char* value;
};

class RegistersWithNothing : public Registers, public testing::WithParamInterface<NothingCase> {};

// Nothing of it tagged: no page, no preview, no message.
TEST_P(RegistersWithNothing, GiveNoPageAndNoMessage) {
  const NothingCase& c = GetParam();
  const int32_t other = check("3001", "2024-03-01", {{c.field, c.value}});
  for (const char* destination : {"View Report", "Print Report"}) {
    SCOPED_TRACE(destination);
    print(c.procedure, c.table, {other}, std::string("press \"") + destination + "\"\npress \"OK\"\n");
    EXPECT_FALSE(said("Report Preview")) << transcript;
    EXPECT_FALSE(said("message")) << transcript;
  }
  print(c.procedure, c.table, {}, "press \"Print Report\"\npress \"OK\"\n");
  EXPECT_TRUE(sink_->pages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Registers, RegistersWithNothing,
    testing::Values(NothingCase{"VORNA024", rec::PrintedChecksTagTable, "CHE:DONE", ""},
                    NothingCase{"VORNA024", rec::DraftsTagTable, "CHE:DONE", "Y"},
                    NothingCase{"VORNA091", rec::DraftsTagTable, "CHE:X2", "0"},
                    NothingCase{"VORNA091", rec::PrintedChecksTagTable, "CHE:X2", "2"}),
    [](const testing::TestParamInfo<NothingCase>& i) {
      return std::string(i.param.procedure) + "Table" + std::to_string(i.param.table);
    });

// 44 checks: 43 lines fill the first page down to a quarter inch above the paper's edge;
// the 44th starts the second page, under the header again.
TEST_F(Registers, AFullPageHolds43LinesAndTheHeaderRepeats) {
  std::vector<int32_t> all;
  for (int i = 0; i < 44; ++i) all.push_back(check(std::to_string(5000 + i), "2024-03-01", {{"CHE:DONE", "Y"}}));
  print("VORNA024", rec::PrintedChecksTagTable, all);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  const Pages listed = numbers();
  EXPECT_EQ(listed[0].size(), 43u);
  EXPECT_EQ(listed[1], std::vector<std::string>{"5043"});
  for (const auto& page : pages) {
    EXPECT_EQ(reports_test::textsAt(page, kTitleX, kTitleY), std::vector<std::string>{"Check Register"});
    for (const auto* t : page.texts()) EXPECT_LE(t->y + 229, 10750) << t->text;
  }
  EXPECT_EQ(reports_test::textsAt(pages[0], kNumberX, kFirstLine + 42 * kLine), std::vector<std::string>{"5042"});
  EXPECT_EQ(reports_test::textsAt(pages[1], kNumberX, kFirstLine), std::vector<std::string>{"5043"});
  if (const char* keep = std::getenv("ZR_KEEP_RENDERS")) {
    for (size_t i = 0; i < pages.size(); ++i)
      rt::report::writePng(pages[i], std::string(keep) + "/register-" + std::to_string(i + 1) + ".png", 100);
    rt::report::writePdf(pages, std::string(keep) + "/register.pdf");
  }
}

}  // namespace
}  // namespace testing_checks
