// The web bookmarks: categories as tabs, the address handed to the desktop only as the
// platform's rules allow, and the bookmark's form.
#include <gtest/gtest.h>

#include "cards_fixture.h"
#include "shell/records/web.h"

namespace {

using testing_cards::addRecords;
using testing_cards::CardsTest;
using testing_cards::stored;

struct Bookmark {
  std::string site, url, category;
};

void addBookmarks(const std::vector<Bookmark>& marks) {
  std::vector<std::function<void(rt::Record&)>> fills;
  for (const Bookmark& b : marks)
    fills.push_back([b](rt::Record& r) {
      r.setString(rec::WEB_SITENAME, b.site);
      r.setString(rec::WEB_URL, b.url);
      r.setString(rec::WEB_GENERAL, b.category);
    });
  addRecords(rec::WEB, fills);
}

class WebBookmarks : public CardsTest {
 protected:
  int browse(const std::string& scenario, const std::vector<Bookmark>& marks) {
    return play(scenario, [marks] {
      addBookmarks(marks);
      cards::VORNA147();
      EXPECT_EQ(rt::ProcedureResponse, rt::ResponseCancelled);
    });
  }
};

// A new bookmark keeps its defaults; a category typed in another case is stored as its tab
// spells it; any other typed category is listed under "All" only.
TEST_F(WebBookmarks, NewBookmarksAndTheirCategories) {
  ASSERT_EQ(browse(R"(
expect ?List rows 0
expect "Open" disabled
expect "Press Here To Go To Site" enabled
press "Press Here To Go To Site"
expect no message
press "Add"
expect window "Adding a Web Record"
expect ?SiteName focused
expect ?Url shows "http://www."
expect ?Category shows "General"
type "Acme" into ?SiteName
press "OK"
expect ?List row 1 shows "Acme"
expect ?Address shows "http://www."
key Insert on ?List
type "Scores" into ?SiteName
type "sports" into ?Category
type "https://scores.example.org" into ?Url
press "OK"
press "Add"
type "Cookbook" into ?SiteName
type "Recipes" into ?Category
press "OK"
press "Add"
type "Acme" into ?SiteName
key "Ctrl+'" on ?Category
expect ?Category shows "Recipes"
press "OK"
expect ?List rows 4
choose tab "General"
expect ?List rows 1
expect ?List row 1 shows "Acme"
choose tab "Sports"
expect ?List rows 1
expect ?List row 1 shows "Scores"
expect ?Address shows "https://scores.example.org"
press "Close"
)",
                   {}),
            0)
      << transcript;
  EXPECT_FALSE(said("platform")) << transcript;
  std::vector<std::string> categories;
  rt::DataFile f(rec::WEB);
  ASSERT_TRUE(f.open());
  for (f.setFileOrder(); f.next();) categories.push_back(f.rec.getText(rec::WEB_GENERAL));
  EXPECT_EQ(categories, (std::vector<std::string>{"General", "Sports", "Recipes", "Recipes"}));
}

// A category tab starts at the first site name not below the one highlighted before, or
// shows its last page; the one entry locates on whichever tab is shown.
TEST_F(WebBookmarks, ACategoryStartsAtTheHighlightedName) {
  ASSERT_EQ(browse(R"(
choose row "Beta" in ?List
choose tab "General"
expect ?List rows 2
expect ?List row 2 shows "Delta"
expect ?List selected 2
choose tab "All"
choose row "Gamma" in ?List
choose tab "General"
expect ?List selected 2
expect ?List row 2 shows "Delta"
key Home on ?List
type "d" into ?SiteLocator
expect ?List selected 2
expect ?List focused
expect ?SiteLocator shows ""
choose tab "All"
type "ga" into ?SiteLocator
expect ?List row 4 shows "Gamma"
expect ?List selected 4
expect ?SiteLocator shows "ga"
press "Close"
)",
                   {{"Gamma", "www.gamma.example", "News"},
                    {"Alpha", "www.alpha.example", "General"},
                    {"Delta", "www.delta.example", "General"},
                    {"Beta", "www.beta.example", "News"}}),
            0)
      << transcript;
}

// The address goes to the desktop trimmed, as http, https or mailto; a local path or
// another scheme is refused with a message and nothing is handed on.
TEST_F(WebBookmarks, TheAddressGoesOutOnlyAsTheRulesAllow) {
  ASSERT_EQ(browse(R"(
expect ?List row 1 shows "Acme"
press "Press Here To Go To Site"
expect platform "open http://www.acme.example"
key Down on ?List
expect ?Address shows "file:///etc/passwd"
press "Press Here To Go To Site"
expect message "Open Address" "This address cannot be opened: file:///etc/passwd\nOnly web and e-mail addresses are opened."
answer Ok
key Down on ?List
press "Press Here To Go To Site"
expect message "Open Address"
answer Ok
key Down on ?List
press "Press Here To Go To Site"
expect platform "open mailto:jo@example.org"
expect ?List selected 4
press "Close"
)",
                   {{"Acme", "www.acme.example", "General"},
                    {"Bad", "file:///etc/passwd", "General"},
                    {"Local", "/usr/bin/xterm", "Local"},
                    {"Mail", "mailto:jo@example.org", "General"}}),
            0)
      << transcript;
  EXPECT_FALSE(said("open file")) << transcript;
  EXPECT_FALSE(said("xterm\n")) << transcript;
}

}  // namespace
