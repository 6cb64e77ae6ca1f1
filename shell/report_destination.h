// "Report Destination": asked before a report reads any record. Its "Options" window sets
// the copies, collating, printing into a PDF file and the printer.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

enum Destination : uint8_t { DestinationView = 1, DestinationPrint = 2, DestinationCancel = 3 };

struct DestinationChoice {
  uint8_t destination = DestinationView;
  // The printer the window showed as it closed, which the report prints on (not another
  // that became the default meanwhile); empty when it showed none.
  std::string printer;
};

// 1 view the report, 2 print it without viewing, 3 cancel. OK applies the options to the
// printer settings whichever destination was chosen; a close other than OK or Cancel
// returns the destination chosen at that moment and applies nothing.
DestinationChoice AskReportDestination();
uint8_t ReportDestination();

}  // namespace shell
