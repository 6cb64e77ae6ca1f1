// The web bookmarks: the list of site names, all of them or one category per tab, whose
// highlighted address goes to the desktop's web browser; and the form of one bookmark.
#include <array>
#include <string>

#include "cards/lists.h"
#include "cards/procedures.h"
#include "runtime/platform/platform.h"
#include "runtime/value/codepage.h"
#include "runtime/value/text.h"
#include "shell/browse.h"
#include "shell/form.h"
#include "shell/records/web.h"

namespace cards {
namespace {

// The tabs after "All", and the form's list, in this order.
constexpr std::array<const char*, 15> kCategories{"General",  "Search",   "News",     "Software", "Computers",
                                                  "Home",     "Local",    "Business", "Finance",  "Sports",
                                                  "Hobbies",  "Shopping", "Travel",   "Politics", "Games"};

}  // namespace

shell::BrowseSetup webListSetup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA147";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::WEB;
  s.list = "?List";
  s.sheet = "?Sheet";
  // Every tab types its own locator on the site name; the one entry is the tab "All"'s.
  s.orders = {{&rec::WEB_KEYSITENAME, {.entry = "?SiteLocator"}}};
  for (const char* category : kCategories)
    s.orders.push_back({&rec::WEB_KEYSITENAME, {.filter = std::string("(Web:General = '") + category + "')"}});
  s.columns = {{&rec::WEB_SITENAME}};
  s.updateForm = VORNA148;
  s.buttons = {.insert = "?Add", .change = "?Open", .remove = "?Delete", .close = "?Close"};
  s.needRecord = {"?SiteLocator"};
  return s;
}

namespace {

class WebList : public shell::Browse {
 public:
  WebList() : Browse(webListSetup()) { useResizer(); }

 private:
  void otherEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted) return;
    if (e.control == window().byEquate("?GoButton")) goToSite();
    else if (e.control == window().byEquate("?SiteLocator")) locateOnCategory();
  }

  // The address goes out only as the platform's rules allow (a blank one does nothing, a
  // local path or another scheme is refused with a message); what the browser then does
  // is not reported.
  void goToSite() {
    rt::platform::openAddress(file().rec.getString(rec::WEB_URL));
    rereadHighlighted();
  }

  // On a category tab the entry locates that tab's list (on "All" the list's own locator
  // takes it); a blank entry does nothing.
  void locateOnCategory() {
    if (rt::isBlank(file().rec.getString(rec::WEB_SITENAME))) return;
    resetAtKeyValues();
    window().select(listControl());
  }
};

rt::Record& webDitto() {
  static rt::Record ditto(rec::WEB);
  return ditto;
}

class WebForm : public shell::Form {
 public:
  WebForm()
      : Form({.procedure = "vorna$VORNA148",
              .files = {&rec::WEB},
              .record = &rec::WEB,
              .label = "P1$QUICKWINDOW",
              .closeQuestion = shell::CloseQuestion::None,
              .showChanges = 1,
              .insertTitle = "Adding a Web Record",
              .changeTitle = "Changing a Web Record",
              .ditto = &webDitto()}) {
    useResizer();
  }

 private:
  int firstFocus() override { return window().byEquate("?SiteName"); }

  bool prime() override {
    file().rec.setString(rec::WEB_URL, "http://www.");
    file().rec.setString(rec::WEB_GENERAL, kCategories.front());
    return true;
  }

  // The category tabs compare exactly: a category typed in another letter case is stored
  // as its tab spells it, so that it is listed there.
  void completing() override {
    const std::string typed = rt::upper(rt::trim(file().rec.getString(rec::WEB_GENERAL)));
    for (const char* category : kCategories)
      if (typed == rt::upper(category)) file().rec.setString(rec::WEB_GENERAL, category);
  }
};

}  // namespace

void VORNA147() { WebList().run(); }
void VORNA148() { WebForm().run(); }

}  // namespace cards
