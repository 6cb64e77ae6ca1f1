// The label chooser and the mailing labels: thirty labels to a sheet in rows, by last name
// or by zip code, the name and city lines as computed, nothing printed without a tagged
// name, and the chooser closing after the print it started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/report/printing.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/cards/cards_fixture.h"
#include "tests/reports/keeping_sink.h"

namespace testing_cards {
namespace {

using reports_test::KeepingSink;
using reports_test::textsAt;

struct Name {
  std::string first, last, city, state, zip;
};

class MailingLabels : public CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    sink = std::make_shared<KeepingSink>();
    rt::report::setPageSink(sink);
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    CardsTest::TearDown();
  }
  static std::vector<int32_t> addNames(const std::vector<Name>& names) {
    std::vector<std::function<void(rt::Record&)>> fills;
    for (const Name& n : names)
      fills.push_back([n](rt::Record& r) {
        r.setString(rec::MAI_FIRSTNAME, n.first);
        r.setString(rec::MAI_LASTNAME, n.last);
        r.setString(rec::MAI_COMPANYNAME, n.first + " Co");
        r.setString(rec::MAI_ADDRESS, "1 " + n.last + " Road");
        r.setString(rec::MAI_CITY, n.city);
        r.setString(rec::MAI_STATE, n.state);
        r.setString(rec::MAI_ZIP, n.zip);
      });
    return addRecords(rec::MAIL, fills);
  }
  // Tags `tagged` in the names list's table, then runs `procedure` under `scenario`.
  int32_t print(const char* procedure, const std::vector<int32_t>& tagged,
                const std::string& scenario = "press \"Print Report\"\npress \"OK\"\nwait 1s\n") {
    int32_t response = 0;
    EXPECT_EQ(play(scenario,
                   [&] {
                     for (int32_t p : tagged) shell::SetTag_(rec::NamesTagTable, p, "x");
                     shell::findProcedure(procedure)();
                     response = rt::ProcedureResponse;
                   }),
              0)
        << transcript;
    return response;
  }
  std::shared_ptr<KeepingSink> sink;
};

// The name lines of a page in label order (row by row), from the labels' places.
std::vector<std::string> nameLines(const rt::report::Page& page, int nameY) {
  std::vector<std::string> out;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 3; ++col)
      for (const auto& t : textsAt(page, 250 + 2625 * col + 344, 500 + 1000 * row + nameY)) out.push_back(t);
  return out;
}

// 31 of 33 names tagged: thirty labels on the first sheet, three across and ten down in
// last-name order (equal last names in the order they were added), the 31st at the top
// left of the second.
TEST_F(MailingLabels, ThirtyToASheetByLastName) {
  std::vector<Name> names;
  for (int i = 0; i < 33; ++i) {
    // Last names run against the file order and the first names; every third pair shares one.
    const std::string last = "L" + std::to_string(200 - i / 2 * 2);
    names.push_back({"F" + std::to_string(100 + (i * 7) % 33), last, "City", "IL", std::to_string(60000 + i)});
  }
  const std::vector<int32_t> p = addNames(names);
  std::vector<int32_t> tagged(p.begin() + 1, p.end() - 1);
  EXPECT_EQ(print("VORNA031", tagged), rt::ResponseCompleted);
  const auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 2u);
  // The expected order: by last name, then as added.
  std::vector<size_t> order;
  for (size_t i = 1; i + 1 < names.size(); ++i) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a].last < names[b].last; });
  std::vector<std::string> expected;
  for (size_t i : order) expected.push_back(names[i].first + " " + names[i].last);
  std::vector<std::string> printed = nameLines(pages[0], 302);
  ASSERT_EQ(printed.size(), 30u);
  const auto second = nameLines(pages[1], 302);
  ASSERT_EQ(second.size(), 1u) << "the 31st at the top left";
  printed.push_back(second[0]);
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(textsAt(pages[0], 250 + 2625 * 2 + 344, 500 + 1000 * 9 + 115), std::vector<std::string>{names[order[29]].first + " Co"});
  EXPECT_EQ(textsAt(pages[0], 250 + 344, 500 + 500), std::vector<std::string>{"1 " + names[order[0]].last + " Road"});
}

// By zip code, the lines a little higher; names with the same zip in the order added.
TEST_F(MailingLabels, ByZipCode) {
  const std::vector<int32_t> p = addNames({{"Ann", "Zeller", "Salem", "OR", "97301"},
                                           {"Bob", "Young", "Austin", "TX", "73301"},
                                           {"Cid", "Xavier", "Boise", "ID", "83701"},
                                           {"Dee", "Wong", "Austin", "TX", "73301"}});
  EXPECT_EQ(print("VORNA034", p), rt::ResponseCompleted);
  const auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(nameLines(pages[0], 292), (std::vector<std::string>{"Bob Young", "Dee Wong", "Cid Xavier", "Ann Zeller"}));
  EXPECT_EQ(textsAt(pages[0], 250 + 344, 500 + 104), std::vector<std::string>{"Bob Co"});
  EXPECT_EQ(textsAt(pages[0], 250 + 344, 500 + 479), std::vector<std::string>{"1 Young Road"});
  EXPECT_EQ(textsAt(pages[0], 250 + 344, 500 + 677), std::vector<std::string>{"Austin,TX 73301"});
  EXPECT_TRUE(textsAt(pages[0], 250 + 344, 500 + 302).empty());
}

// A full sheet as the user sees it, drawn to PNG and PDF (kept in ZR_KEEP_RENDERS when set).
TEST_F(MailingLabels, SheetDrawn) {
  std::vector<Name> names;
  for (int i = 0; i < 30; ++i)
    names.push_back({"Margaret" + std::to_string(i), "Whitfield-Ashworth", "Bloomingtonvill", "IN",
                     "47401-" + std::to_string(1000 + i)});
  const std::vector<int32_t> p = addNames(names);
  const char* keep = std::getenv("ZR_KEEP_RENDERS");
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : folder_ / "out";
  std::filesystem::create_directories(out);
  rt::report::setPageSink(std::make_shared<rt::report::FolderSink>(out.string()));
  EXPECT_EQ(print("VORNA031", p), rt::ResponseCompleted);
  for (const char* f : {"job1-page1.png", "job1.pdf"}) EXPECT_GT(std::filesystem::file_size(out / f), 1000u) << f;
  EXPECT_FALSE(std::filesystem::exists(out / "job1-page2.png"));
}

struct LineCase {
  const char* name;
  Name person;
  const char* nameLine;
  const char* cityLine;
};

class ComputedLines : public MailingLabels, public testing::WithParamInterface<LineCase> {};

TEST_P(ComputedLines, AsTheLabelPrintsThem) {
  const LineCase& c = GetParam();
  EXPECT_EQ(print("VORNA031", addNames({c.person})), rt::ResponseCompleted);
  const auto pages = sink->pages();
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> name, city;
  for (const auto* t : pages[0].texts()) {
    if (t->x == 250 + 344 && t->y == 500 + 302) name.push_back(t->text);
    if (t->x == 250 + 344 && t->y == 500 + 698) city.push_back(t->text);
  }
  EXPECT_EQ(name, std::vector<std::string>{c.nameLine});
  EXPECT_EQ(city, std::vector<std::string>{c.cityLine});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ComputedLines,
    testing::Values(
        LineCase{"FullNamesFillTheLine", {"Bartholomewsson", "Featherstonehau", "Ames", "IA", "50010"},
                 "Bartholomewsson Featherstonehau", "Ames,IA 50010"},
        LineCase{"LongCityAndZipCutToThirty", {"Al", "Bo", "Bloomingtonvill", "IN", "47401-123456"}, "Al Bo",
                 "Bloomingtonvill,IN 47401-12345"},
        LineCase{"OneLetterStateKeepsItsBlank", {"Cy", "Do", "Salem", "O", "97301"}, "Cy Do", "Salem,O  97301"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailingLabels, NoTaggedNameNoPageNoMessage) {
  addNames({{"Ann", "Zeller", "Salem", "OR", "97301"}});
  for (const char* procedure : {"VORNA031", "VORNA034"}) {
    EXPECT_EQ(print(procedure, {}, "press \"View Report\"\npress \"OK\"\n"), rt::ResponseCancelled) << procedure;
    EXPECT_FALSE(said("Report Preview")) << transcript;
    EXPECT_FALSE(said("message ")) << transcript;
  }
  EXPECT_EQ(sink->jobs(), 0);
}

// The chooser: each label button closes it once its print returns; "Close" answers 2;
// the shipping labels stay disabled while they are not part of the program.
TEST_F(MailingLabels, ChooserClosesAfterThePrintItStarted) {
  const std::vector<int32_t> p = addNames({{"Ann", "Zeller", "Salem", "OR", "97301"}});
  for (const char* button : {"Print Labels Sorted By Last Name", "Print Labels Sorted By Zip Code"}) {
    SCOPED_TRACE(button);
    const int32_t response = print("VORNA026", p, std::string(R"(
expect window "Select Type Of Label"
expect "Print Shipping Label - Avery 5196" disabled
press ")") + button + R"("
expect active "Report Destination"
press "Print Report"
press "OK"
wait 1s
expect no window "Select Type Of Label"
)");
    EXPECT_EQ(response, rt::ResponseCancelled);
  }
  EXPECT_EQ(sink->jobs(), 2);
  EXPECT_EQ(print("VORNA026", {}, "press \"Close\"\nexpect no window \"Select Type Of Label\"\n"),
            rt::ResponseCancelled);
}

}  // namespace
}  // namespace testing_cards
