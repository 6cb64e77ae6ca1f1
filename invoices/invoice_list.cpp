/*
 * Shows the ORDERS records in a browse list and starts the other invoice procedures from its
 * buttons. listSetup() describes the list as data (keys, filters, columns, tag table), and the
 * Browse base class is built from it. Once the window is open, windowOpened() looks up the control
 * numbers that otherEvent() later compares with accepted events. A match goes through runFrom(),
 * which rereads the highlighted record before it calls the procedure.
 */
#include "invoices/invoice_list.h"

#include <array>

#include "invoices/invoices.h"
#include "shell/procedures.h"
#include "shell/records/orders.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace invoices {
namespace {

// The prints, by name through the table of procedures; one the program lacks stays
// disabled.
struct PrintButton {
  const char* equate;
  const char* procedure;
  int32_t request;
};
constexpr std::array<PrintButton, 4> kPrints{{
    {"?PrintInvoicesButton", "VORNA049", rt::RequestSelect},
    {"?PrintReportButton", "VORNA053", rt::RequestNone},
    {"?PrintLabelsButton", "VORNA052", rt::RequestNone},
    {"?PrintUnprintedButton", "VORNA050", rt::RequestNone},
}};

shell::BrowseSetup listSetup() {
  using shell::Locator;
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA046";
  s.file = &rec::ORDERS;
  s.files = {&rec::ORDERS, &rec::TagFile_, &rec::TagFile_, &rec::TagFile_};
  s.list = "?List";
  s.sheet = "?Sheet";
  // ORD_KEYFIRSTNAME stands here three times, and only the filter tells those entries apart: none,
  // a blank Ord:Printed, or a balance above zero. An invoice with a balance of exactly 0 therefore
  // stays out of the last one.
  s.orders = {
      {&rec::ORD_KEYFIRSTNAME, {.entry = "?FirstNameLocator"}},
      {&rec::ORD_KEYLASTNAME, {.entry = "?LastNameLocator"}},
      {&rec::ORD_KEYCOMPANY, {.entry = "?CompanyLocator"}},
      {&rec::ORD_KEYORDERDATE, {.locator = Locator::Number, .entry = "?OrderDateLocator"}},
      {&rec::ORD_KEYFIRSTNAME, {.locator = Locator::Step, .filter = "(Ord:Printed = ' ')"}},
      // The first tab's entry serves as this tab's locator entry too.
      {&rec::ORD_KEYFIRSTNAME, {.entry = "?FirstNameLocator", .filter = "(Ord:Balance > 0)"}},
  };
  s.columns = {shell::markColumn(1),      {&rec::ORD_FIRSTNAME}, {&rec::ORD_LASTNAME},
               {&rec::ORD_COMPANY},       {&rec::ORD_ORDERDATE}, {&rec::ORD_BALANCE}};
  s.icons = {"~Check.ico"};
  s.tagTable = rec::InvoicesTagTable;
  s.tagValue = &rec::ORD_FIRSTNAME;
  s.updateForm = VORNA047;
  s.buttons = {.insert = "?AddButton",         .change = "?OpenButton",       .remove = "?DeleteButton",
               .close = "?CloseButton",        .tag = "?TagButton",           .untag = "?UntagButton",
               .tagAll = "?TagAllButton",      .untagAll = "?UntagAllButton", .nextTag = "?NextTagButton",
               .prevTag = "?PrevTagButton",    .showTagged = "?ShowTaggedButton"};
  s.noMoreTagsIcon = rt::MessageIcon::Exclamation;
  return s;
}

}  // namespace

InvoiceList::InvoiceList() : Browse(listSetup()) {}

void InvoiceList::windowOpened() {
  Browse::windowOpened();
  rt::Window& w = window();
  // The procedures are looked up by name, so a print that is not registered costs its button and
  // not the whole window.
  for (const PrintButton& p : kPrints)
    if (!shell::findProcedure(p.procedure)) w.setDisabled(w.byEquate(p.equate), true);
  companies_ = w.byEquate("?CompanyNamesButton");
  inventory_ = w.byEquate("?InventoryButton");
  // The prints pick their invoices by this same tag table, so tags left from an earlier run would
  // otherwise be printed along with the new ones.
  shell::ClearTagsWindow(rec::InvoicesTagTable);
}

int InvoiceList::firstFocus() {
  // A control number of 0 counts as no such control, and the focus then goes to the list.
  const int entry = window().byEquate("?FirstNameLocator");
  return entry && !window().disabled(entry) ? entry : listControl();
}

void InvoiceList::otherEvent(const rt::Event& e) {
  // companies_ and inventory_ start at 0, so an event without a control must be turned away before
  // the comparisons, or it could match one of them.
  if (e.kind != rt::EventKind::Accepted || e.control == 0) return;
  if (e.control == companies_) return runFrom(VORNA048, rt::RequestNone);
  if (e.control == inventory_) return runFrom(VORNA051, rt::RequestNone);
  // The lookup is made again at the press; when it finds nothing, no procedure is started.
  for (const PrintButton& p : kPrints)
    if (e.control == window().byEquate(p.equate))
      if (shell::ProcedureFn print = shell::findProcedure(p.procedure)) return runFrom(print, p.request);
}

// Every button acts on the invoice as it is in the file now.
void InvoiceList::runFrom(shell::ProcedureFn procedure, int32_t request) {
  rereadHighlighted();
  call(procedure, request);
}

void VORNA046() { InvoiceList().run(); }

}  // namespace invoices
