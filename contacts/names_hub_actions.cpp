// The names list's particulars as data: its sort orders and locators, its columns and
// icons, its buttons by role, and what each of its other buttons starts.
#include <array>
#include <string_view>

#include "contacts/contacts.h"
#include "contacts/names_hub.h"
#include "runtime/value/text.h"
#include "runtime/window/procedure_state.h"
#include "shell/procedures.h"
#include "shell/records/mail.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"

namespace contacts::hub {
namespace {

using shell::Locator;
using shell::OrderParts;
using shell::SortOrder;
using shell::Stops;

// clang-format off
constexpr std::array kButtons{
    // The tool bar
    Button{"?PostChecksButton",    Does::Run, "VORNA006"},
    Button{"?RegisterButton",      Does::Run, "VORNA011"},
    Button{"?DraftsButton",        Does::Run, "VORNA012"},
    Button{"?InvoiceButton",       Does::Run, "VORNA063", rt::RequestSelect},
    Button{"?EnvelopeButton",      Does::Run, "VORNA072", rt::RequestSelect},
    Button{"?FollowUpButton",      Does::Run, "VORNA037"},
    Button{"?AppointmentsButton",  Does::Run, "VORNA151"},
    Button{"?ZipButton",           Does::Run, "VORNA101"},
    Button{"?AreaCodesButton",     Does::Run, "VORNA104"},
    Button{"?CardsButton",         Does::Run, "VORNA107"},
    Button{"?FileManagerButton",   Does::StartProgram, nullptr, 0, "winfile.exe "},
    Button{"?WordProcessorButton", Does::StartProgram, nullptr, 0, "write.exe "},
    Button{"?PanelThreadButton",   Does::RunInThread, "VORNA160"},
    Button{"?HelpButton",          Does::Run, "VORNA125"},
    // The group on the right
    Button{"?PanelButton",         Does::Run, "VORNA160"},
    Button{"?LabelsButton",        Does::Run, "VORNA026"},
    Button{"?ReportButton",        Does::Run, "VORNA002"},
    Button{"?PhonesButton",        Does::Run, "VORNA004"},
    Button{"?EmailButton",         Does::Mail},
    Button{"?WebButton",           Does::Web},
    // Under the list and at the bottom
    Button{"?PostDistributor",     Does::PostDistributor},
    Button{"?Search",              Does::Search},
};
// clang-format on

SortOrder byField(const rt::Key& key, const char* entry, Stops stops = Stops::None) {
  OrderParts parts;
  parts.locator = Locator::Text;
  parts.entry = entry;
  parts.stops = stops;
  return {&key, parts};
}

// A day number kept as text (the appointment date): its digits, a blank reading as 0. Most
// contacts have none, and the list asks for every row it shows: a blank is told at a look.
int64_t dayOfText(std::string_view text) {
  if (rt::isBlank(text)) return 0;
  return rt::Decimal::read(text).truncated().toInt64().value_or(0);
}

}  // namespace

std::span<const Button> buttons() { return kButtons; }

int statusIcon(const rt::Record& r, rt::DayNumber today) {
  const int64_t contact = r.getInt(rec::MAI_CONTDAY);
  const int64_t appointment = dayOfText(r.stringView(rec::MAI_APPOINTMENTDATE));
  if (contact > today) return 5;
  if (appointment > today) return 4;
  if (contact == today || appointment == today) return 2;
  if (contact != 0 && contact < today) return 6;
  if (appointment != 0 && appointment < today) return 6;
  return 1;
}

shell::BrowseSetup setup() {
  shell::BrowseSetup s;
  s.procedure = "vorna$VORNA001";
  s.label = "P1$QUICKWINDOW";
  s.file = &rec::MAIL;
  // The tag file twice, as the list has always counted it; the branding file is only
  // opened (never created): without it the program cannot go on.
  s.files = {&rec::TagFile_, &rec::TagFile_, &rec::MAIL, &rec::PLF};
  s.list = "?List";
  s.sheet = "?Sheet";
  s.orders = {byField(rec::MAI_KEYFIRSTNAME, "?FirstNameLocator", Stops::Text),
              byField(rec::MAI_KEYLASTNAME, "?LastNameLocator"),
              byField(rec::MAI_KEYCOMPANYNAME, "?CompanyLocator"),
              byField(rec::MAI_KEYCITY, "?CityLocator"),
              byField(rec::MAI_KEYSTATE, "?StateLocator"),
              byField(rec::MAI_KEYZIP, "?ZipLocator")};
  shell::Column first{&rec::MAI_FIRSTNAME};
  first.icon = statusIcon;
  s.columns = {shell::markColumn(3, 1), first,
               {&rec::MAI_LASTNAME},    {&rec::MAI_COMPANYNAME},
               {&rec::MAI_CITY},        {&rec::MAI_STATE},
               {&rec::MAI_ZIP},         {&rec::MAI_HOMEPHONE},
               {&rec::MAI_WORKPHONE}};
  s.icons = {"", "Blueb.ico", "Check.ico", "Greenb.Ico", "Greenb.ico", "Redb.ico"};
  s.tagTable = rec::NamesTagTable;
  s.tagValue = &rec::MAI_FIRSTNAME;
  // Add, Open, Delete and Copy go through the update and search form to the contact form.
  s.updateForm = shell::findProcedure("VORNA003") ? VORNA023 : nullptr;
  s.buttons = {.insert = "?Insert", .change = "?Change", .remove = "?Delete", .copy = "?Copy", .close = "?Close",
               .tag = "?Tag", .untag = "?Untag", .tagAll = "?TagAll", .untagAll = "?UntagAll",
               .nextTag = "?NextTag", .prevTag = "?PrevTag", .showTagged = "?ShowTagged"};
  s.needRecord = {"?PostDistributor", "?PhonesButton", "?EmailButton", "?WebButton"};
  s.rebuildAtHighlighted = true;
  return s;
}

}  // namespace contacts::hub
