// The search form: the window of every query-by-example search, written once over
// shell::QbeSearch. A procedure gives its particulars as a SearchFormSetup (its window,
// files, criteria, keys, tag table and what "&Edit This" does) and runs it:
//
//   SearchFormSetup s;
//   s.procedure = "vorna$VORNA023";  s.files = {&rec::MAIL, &rec::TagFile_};  s.file = &rec::MAIL;
//   s.tagTable = rec::NamesTagTable;  s.tagValue = &rec::MAI_FIRSTNAME;
//   s.criteria = {{"?FirstName", &rec::MAI_FIRSTNAME, nullptr, kKindString, LOC_MATCHTYPE_BEGINSWITH}, ...};
//   s.keys = {&rec::MAI_KEYFIRSTNAME, ...};
//   s.edit = {.does = EditThis::Call, .procedure = "VORNA003"};
//   SearchForm(s).run();
//
// The window: every criterion has its match mark 11 units to its left; a right click on a
// criterion works as "&Search Type" on the criterion that last had the focus. "&Begin
// Search" asks what to do with the matches: tag or untag them all behind the progress
// window (the form then ends with minus their number), or show them one by one with the
// controls read-only, "&Search Type" reading "&Edit This" and "&Begin Search" "&Find Next".
// A search that finds nothing, or runs out of matches, brings the criteria back (texts in
// capitals).
//
// Called with request 2 (RunSearchForm), the same window is an update form on the record
// in the buffer: the search buttons hidden, "OK" shown as the default button, the criteria
// plain entries, written through the file's update routine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/procedure.h"
#include "shell/qbe_search.h"

namespace shell {

// One criterion: the control that shows it (an equate) and the field or memo it shows.
struct SearchCriterion {
  std::string equate;
  const rt::Field* field = nullptr;
  const rt::Memo* memo = nullptr;
  int kind = kKindString;
  int defaultType = 0;  // taken by a value accepted without a match type; 0 none: the value is blanked
};

// A place on the screen kept for the program's run (dialog units): where a search window
// stood when "&Edit This" was pressed, for the update form its caller opens next. 0, 0:
// none, the window opens where its definition puts it.
struct WindowPlace {
  int x = 0, y = 0;
};

// What "&Edit This" does with the match shown.
enum class EditThis {
  Call,     // closes the search window, reads the match again under watch and calls
            // `procedure` with `request` on it; the form ends with `response`
  Respond,  // the form ends with `response`, the match read again under watch in the
            // buffer (the caller opens its form on it)
  Switch,   // the same window becomes an update form on the match: the search buttons
            // hide, "OK" shows as the default button and `save` completes it
  None,     // not offered: the matches are only looked at
};

struct EditSetup {
  EditThis does = EditThis::Respond;
  std::string procedure;                // Call: by name in the table of procedures
  int32_t request = rt::RequestChange;  // Call
  int32_t response = rt::ResponseCancelled;
  // Switch: writes the match from the buffer; the response the form ends with, or 0 to
  // stay open (a failure the routine has reported).
  std::function<int32_t()> save;
};

struct SearchFormButtons {
  std::string searchType = "?SearchType", begin = "?BeginSearch", ok = "?OK", cancel = "?Cancel";
};

struct SearchFormSetup {
  std::string procedure;                 // "vorna$VORNA023"
  std::string label = "P1$FORMWINDOW";   // the search window's structure
  std::string title = "Enter Search Criteria";
  std::vector<const rt::Layout*> files;  // opened in this order; the searched file is added when missing
  const rt::Layout* file = nullptr;      // the file searched; its record is what the controls show
  int16_t tagTable = 0;
  const rt::Field* tagValue = nullptr;   // a tag's value; nullptr: computed by tagText
  std::function<std::string()> tagText;
  std::vector<SearchCriterion> criteria;  // in field order
  std::vector<const rt::Key*> keys;       // tried in this order to position the scan
  SearchFormButtons buttons;
  bool searchTypeShown = true;
  // While a match is shown, the criteria are read-only.
  bool readOnlyWhileShowing = true;
  std::vector<std::string> hidden;  // further controls hidden in search mode
  EditSetup edit;
  // The progress window: the procedure's own "P1$PROGRESSWINDOW" when true, else the
  // shell's.
  bool ownProgressWindow = false;
  // A date criterion "In this year" or "In this year + month" that positions the scan
  // moves to 1 January or the 1st of its month, and the form shows it so.
  bool moveDatesToStart = false;
  // Shown in the status bar while a control of the search window has the focus, except
  // the controls listed (equates). Empty: none.
  std::string statusMessage;
  std::vector<std::string> withoutStatus;
  // "&Edit This" keeps the search window's place here, and the update form opened next
  // (request 2) opens there and clears it. nullptr: forms open where their definition
  // puts them.
  WindowPlace* place = nullptr;
};

// The search form of `setup` as the caller asks: with request 2 the update form on the
// record in the buffer, otherwise the search.
void RunSearchForm(SearchFormSetup setup);

class SearchForm : public Procedure {
 public:
  explicit SearchForm(SearchFormSetup setup);
  ~SearchForm() override;

  QbeSearch& search() { return *search_; }

 protected:
  void resolveControls() override;
  void windowOpened() override;
  void takeEvent(const rt::Event& event) override;
  int firstFocus() override;

 private:
  enum class Mode { Criteria, Showing, Updating };

  void blankAll();
  void criterionAccepted(QbeField& field);
  void searchType();
  void beginSearch();
  void findNext();
  void showing(bool on);
  void backToCriteria();
  void editThis();
  void switchToUpdate();
  void closing(const rt::Event& event);
  void focusMoved(int control);

  SearchFormSetup setup_;
  std::unique_ptr<QbeSearch> search_;
  int searchType_ = 0, begin_ = 0, ok_ = 0, cancel_ = 0;
  std::vector<int> criteria_, hidden_;  // the controls of setup_.criteria and setup_.hidden
  Mode mode_ = Mode::Criteria;
};

}  // namespace shell
