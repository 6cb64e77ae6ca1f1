// The report of tagged contacts on its display list: blocks in last-name order, ten to a
// page, the page number in the footer; nothing tagged or a cancelled destination prints
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/report/page.h"
#include "runtime/report/printing.h"
#include "runtime/value/text.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/report_pages.h"

namespace testing_contacts {
namespace {

constexpr int kMemberX = 500 + 177, kMemberY = 1000 + 42, kMemberBlock = 823;

class TaggedReport : public ContactsTest {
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
  // Fifty names, last names in the reverse of their file order; returns their pointers.
  static std::vector<int32_t> fiftyNames() {
    std::vector<int32_t> p;
    for (int i = 0; i < 50; ++i) {
      const std::string n = std::to_string(100 + i);
      p.push_back(addContact({{"MAI:FIRSTNAME", "First" + n}, {"MAI:LASTNAME", "Last" + std::to_string(199 - i)},
                              {"MAI:HOMEPHONE", "555-0" + n}, {"MAI:PHONE1", "Home Phone"},
                              {"MAI:EXT1", i % 2 ? "0" : "12"}, {"MAI:DATE", "2024-01-02"}}));
    }
    return p;
  }
  // Tags `tagged`, runs the report under `scenario`; its response.
  int32_t report(const std::vector<int32_t>& tagged, const std::string& scenario) {
    int32_t response = 0;
    EXPECT_EQ(play(scenario,
                   [&] {
                     for (int32_t p : tagged) shell::SetTag_(rec::NamesTagTable, p, "x");
                     rt::ProcedureRequest = 0;
                     shell::findProcedure("VORNA002")();
                     response = rt::ProcedureResponse;
                   }),
              0)
        << transcript;
    return response;
  }
  std::shared_ptr<KeepingSink> sink_;
};


TEST_F(TaggedReport, ThreeTaggedAmongFiftyGiveOnePageInLastNameOrder) {
  const std::vector<int32_t> p = fiftyNames();
  EXPECT_EQ(report({p[3], p[40], p[12]}, kPrint), 1);
  EXPECT_TRUE(said("open #2 \"Generating Report\"")) << transcript;
  EXPECT_TRUE(said("\"0% Completed\"")) << transcript;
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 1u);
  const rt::report::Page& page = pages[0];
  // Last159 (p[40]) before Last187 (p[12]) before Last196 (p[3]).
  EXPECT_EQ(at(page, kMemberX, 0, true), (std::vector<std::string>{"First140", "First112", "First103"}));
  EXPECT_EQ(at(page, kMemberX, kMemberY), std::vector<std::string>{"First140"});
  EXPECT_EQ(at(page, kMemberX, kMemberY + kMemberBlock), std::vector<std::string>{"First112"});
  EXPECT_EQ(at(page, 500 + 1313, kMemberY + 2 * kMemberBlock), std::vector<std::string>{"Last196"});
  EXPECT_EQ(at(page, 500 + 94, 500 + 63), std::vector<std::string>{"Report By Search Selection"});
  EXPECT_EQ(at(page, 500 + 5542, 10250 + 83), std::vector<std::string>{"Page:"});
  EXPECT_EQ(at(page, 500 + 6042, 10250 + 73), std::vector<std::string>{"1"});
  // The extension: 12 shows, 0 prints blank (p[40] and p[12] have 12, p[3] has 0).
  EXPECT_EQ(at(page, 500 + 4677, 0, true), (std::vector<std::string>{"12", "12"}));
  EXPECT_EQ(at(page, 500 + 6646, kMemberY - 11), std::vector<std::string>{"01/02/24"});
}

TEST_F(TaggedReport, TheEleventhContactStartsPageTwo) {
  const std::vector<int32_t> p = fiftyNames();
  EXPECT_EQ(report({p.begin(), p.begin() + 11}, kPrint), 1);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(at(pages[0], kMemberX, 0, true).size(), 10u);
  // Last189 (First110) comes first, Last199 (First100) last.
  EXPECT_EQ(at(pages[0], kMemberX, kMemberY), std::vector<std::string>{"First110"});
  EXPECT_EQ(at(pages[0], kMemberX, kMemberY + 9 * kMemberBlock), std::vector<std::string>{"First101"});
  EXPECT_EQ(at(pages[1], kMemberX, 0, true), std::vector<std::string>{"First100"});
  EXPECT_EQ(at(pages[1], kMemberX, kMemberY), std::vector<std::string>{"First100"});
  EXPECT_EQ(at(pages[1], 500 + 6042, 10250 + 73), std::vector<std::string>{"2"});
}

TEST_F(TaggedReport, NothingTaggedGivesNoPage) {
  fiftyNames();
  EXPECT_EQ(report({}, "press \"Print Report\"\npress \"OK\"\n"), rt::ResponseCancelled);
  EXPECT_TRUE(sink_->pages().empty());
}

// Cancelled at the destination: nothing printed, the tags stay for another try.
TEST_F(TaggedReport, ACancelledDestinationPrintsNothingAndKeepsTheTags) {
  const std::vector<int32_t> p = fiftyNames();
  int32_t tagsAfter = -1;
  EXPECT_EQ(play("press \"Cancel\"\n",
                 [&] {
                   shell::SetTag_(rec::NamesTagTable, p[1], "x");
                   shell::SetTag_(rec::NamesTagTable, p[2], "x");
                   shell::findProcedure("VORNA002")();
                   EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
                   tagsAfter = shell::CountTags(rec::NamesTagTable);
                 }),
            0)
      << transcript;
  EXPECT_TRUE(sink_->pages().empty());
  EXPECT_EQ(tagsAfter, 2);
}

// The pages as the user sees them, to look at with ZR_KEEP_RENDERS=folder.
TEST_F(TaggedReport, RendersToPngAndPdf) {
  const std::vector<int32_t> p = fiftyNames();
  const char* keep = std::getenv("ZR_KEEP_RENDERS");
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : folder_ / "out";
  std::filesystem::create_directories(out);
  rt::report::setPageSink(std::make_shared<rt::report::FolderSink>(out.string()));
  report({p[0], p[1], p[2], p[3]}, kPrint);
  for (const char* f : {"job1-page1.png", "job1.pdf"}) EXPECT_GT(std::filesystem::file_size(out / f), 1000u) << f;
}

}  // namespace
}  // namespace testing_contacts
