/*
 * Turns a report procedure's name into a title for the user by dropping any prefix up to a dollar
 * sign and looking the rest up in a fixed table, with a general title when nothing matches.
 */
#include "shell/report_titles.h"

#include <utility>

namespace shell {
namespace {

// Named as the buttons and lists that start them call what they print.
constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
    {"VORNA002", "Tagged Contacts"},
    {"VORNA013", "Checks"},
    {"VORNA016", "Checks"},
    {"VORNA017", "Checks"},
    {"VORNA019", "Checks"},
    {"VORNA024", "Check Register"},
    {"VORNA031", "Mailing Labels"},
    {"VORNA034", "Mailing Labels"},
    {"VORNA049", "Invoices"},
    {"VORNA050", "Invoices"},
    {"VORNA052", "Invoice Shipping Labels"},
    {"VORNA053", "Invoice Report"},
    {"VORNA070", "Follow-Up Contacts"},
    {"VORNA071", "Appointments"},
    {"VORNA073", "Envelopes"},
    {"VORNA079", "Blank Checks"},
    {"VORNA086", "Genealogy Report"},
    {"VORNA089", "Check Reprints"},
    {"VORNA090", "Check Reprints"},
    {"VORNA091", "Draft Register"},
    {"VORNA095", "Draft Checks"},
    {"VORNA103", "Shipping Labels"},
    {"VORNA109", "Business Cards"},
    {"VORNA112", "Business Cards"},
    {"VORNA113", "Business Cards"},
    {"VORNA114", "Return Address Labels"},
    {"VORNA115", "Business Cards"},
    {"VORNA116", "Business Cards"},
    {"VORNA117", "Business Cards"},
    {"VORNA118", "Business Cards"},
    {"VORNA119", "Blank Checks"},
    {"VORNA164", "Up-Line Report"},
    {"VORNA166", "Blank Checks"},
};

}  // namespace

std::string reportTitle(std::string_view procedure) {
  // Cuts through the first '$': in "vorna$VORNA024" it stands at index 5, so six characters go and
  // "VORNA024" is left. A name without one is looked up whole.
  if (const auto at = procedure.find('$'); at != std::string_view::npos) procedure.remove_prefix(at + 1);
  // The match is exact, case included, and the first row wins, so a second row for the same name
  // would not be reached.
  for (const auto& [name, title] : kTitles)
    if (name == procedure) return std::string(title);
  return "Report";
}

}  // namespace shell
