// "Search Upline": the sponsors above the member highlighted in the names list are marked,
// at most twelve generations, and nothing else changes; the walk's failures are shown.
#include <gtest/gtest.h>

#include "contacts/highlighted_member.h"
#include "contacts/upline.h"
#include "runtime/value/text.h"
#include "shell/file_use.h"
#include "shell/records/mail.h"
#include "tests/contacts/downline_fixture.h"
#include "tests/shell/other_station.h"

namespace testing_contacts {
namespace {

using Names = std::vector<std::string>;

class Upline : public DownlineTest {
 protected:
  // Searches from each member in turn, as if each were highlighted in the names list;
  // the first name in the buffer after each search.
  Names search(const std::vector<int32_t>& starts) {
    Names after;
    EXPECT_EQ(run([&] {
                for (int32_t start : starts) {
                  contacts::publishHighlightedMember(start);
                  contacts::searchUpline();
                  after.emplace_back(rt::clip(shell::dataFile(rec::MAIL).rec.getString(rec::MAI_FIRSTNAME)));
                }
              }),
              0)
        << transcript;
    contacts::publishHighlightedMember(0);
    return after;
  }
};

TEST_F(Upline, MarksTheSponsorsAboveTheHighlightedMember) {
  seedDownline();
  struct Case {
    std::vector<std::string> from;
    Names marked;
  };
  const Case cases[] = {
      // Four generations below the top sponsor, whose sponsor id is blank: the four
      // above him, not him; Ann's sponsor id is in small letters.
      {{"Dee"}, {"Ann", "Bob", "Cy", "Tom"}},
      // Two members who name each other: twelve passes, both marked.
      {{"Lou"}, {"Lou", "May"}},
      // A sponsor id that names nobody, and the top sponsor himself: nothing.
      {{"Uma"}, {}},
      {{"Tom"}, {}},
      // Two searches with a common sponsor add up; the common ones are marked once.
      {{"Dee", "Eve"}, {"Ann", "Bob", "Cy", "Tom"}},
      {{"Eve", "Lou"}, {"Ann", "Lou", "May", "Tom"}},
  };
  for (const Case& c : cases) {
    clearMarks();
    std::vector<int32_t> starts;
    for (const std::string& n : c.from) starts.push_back(people.at(n));
    EXPECT_EQ(search(starts), c.from) << c.from.front() << ": the buffer holds the member searched from";
    EXPECT_EQ(marked(), c.marked) << c.from.front();
    EXPECT_TRUE(shown.empty()) << shown.front().text;
  }
}

// The walk ends after twelve generations however long the chain.
TEST_F(Upline, MarksTwelveGenerationsAtMost) {
  Names above;
  for (int k = 0; k <= 14; ++k) {
    const std::string name = "G" + std::to_string(100 + k);
    member(name, "Chain", "ID" + std::to_string(k), k < 14 ? "ID" + std::to_string(k + 1) : "", 20 - k);
    if (k >= 1 && k <= 12) above.push_back(name);
  }
  search({people.at("G100")});
  EXPECT_EQ(marked(), above);
}

// Nobody highlighted in the names list (it is empty or closed), or the highlighted member
// deleted since: the user is told, and nothing is marked.
TEST_F(Upline, WithoutAHighlightedMemberSaysSoAndMarksNothing) {
  seedDownline();
  const int32_t gone = member("Zed", "Gone", "Z1", "D1", 6);
  {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open() && f.getByPointer(gone) && f.erase());
  }
  for (int32_t start : {0, gone}) {
    shown.clear();
    search({start});
    ASSERT_EQ(shown.size(), 1u) << start;
    EXPECT_EQ(shown[0].caption, "Search Upline");
    EXPECT_NE(shown[0].text.find("names list"), std::string::npos) << shown[0].text;
    EXPECT_EQ(marked(), Names{});
  }
}

// A write that fails (another station holds the file) is shown and ends the walk; the
// buffer holds the member searched from again.
TEST_F(Upline, AFailedWriteIsShownAndEndsTheWalk) {
  seedDownline();
  testing_shell::OtherStation holder("hold", rec::MAIL);
  ASSERT_TRUE(holder.ready());
  EXPECT_EQ(search({people.at("Dee")}), Names{"Dee"});
  holder.go();
  EXPECT_EQ(holder.finish(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Process PUT Error") << shown[0].text;
  EXPECT_EQ(marked(), Names{});
}

}  // namespace
}  // namespace testing_contacts
