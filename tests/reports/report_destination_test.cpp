// "Report Destination" and its "Print Options": the destination returned and the printer
// settings applied.
#include "runtime/report/printing.h"
#include "shell/report_destination.h"
#include "tests/report/silent_service.h"
#include "tests/reports/fixture.h"

namespace reports_test {
namespace {

using rt::report::PrinterSettings;
using rt::report::printerSettings;

struct DestinationCase {
  const char* name;
  const char* lines;
  // 1 views the report, 2 prints it and 3 is Cancel.
  int result;
};

class Destination : public ReportsTest, public testing::WithParamInterface<DestinationCase> {};

TEST_P(Destination, ReturnsTheChoice) {
  int result = 0;
  scenario(std::string("expect ?PrinterName shows \"Test Printer\"\n") + GetParam().lines,
           [&] { result = shell::ReportDestination(); });
  EXPECT_EQ(result, GetParam().result);
}

// The close box counts as OK for the return value: it gives the choice standing in the window,
// which is viewing unless Print Report was pressed. Only Cancel gives 3.
INSTANTIATE_TEST_SUITE_P(Choices, Destination,
                         testing::Values(DestinationCase{"Cancel", "press \"Cancel\"", 3},
                                         DestinationCase{"PrintAndOk", "press \"Print Report\"\npress \"OK\"", 2},
                                         DestinationCase{"ViewAndOk", "press \"OK\"", 1},
                                         DestinationCase{"ViewAndCloseBox", "close", 1},
                                         DestinationCase{"PrintAndCloseBox", "press \"Print Report\"\nclose", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class DestinationOptions : public ReportsTest {};

// Copies are limited to 15, so 20 becomes 15 at once. OK in the options window hands the values to
// the destination window, which shows them when the options are opened again; the Cancel there
// drops nothing already accepted. The OK of the destination window makes them the shared settings.
TEST_F(DestinationOptions, OkAppliesCopiesCollateAndPrinter) {
  shell::DestinationChoice choice;
  scenario(R"sc(
    press "Options"
    expect window "Print Options"
    expect "Copies:" shows "1"
    type "20" into "Copies:"
    expect "Copies:" shows "15"
    press "Collate"
    press "Select"
    answer printer "Office Laser"
    expect "Current Printer:" shows "Office Laser"
    press "OK"
    expect ?PrinterName shows "Office Laser"
    press "Options"
    expect "Copies:" shows "15"
    press "Cancel"
    press "OK"
  )sc", [&] { choice = shell::AskReportDestination(); });
  const PrinterSettings s = printerSettings();
  EXPECT_EQ(s.copies, 15);
  EXPECT_TRUE(s.collate);
  EXPECT_EQ(s.printer, "Office Laser");
  EXPECT_FALSE(s.toFile);
  EXPECT_EQ(choice.printer, "Office Laser") << "the report prints on the printer shown";
}

// No printer chosen, and a print service that takes the question and never answers (its
// daemon stopped): the windows come to rest saying so, the printer dialog, which would
// ask the service from the window server's thread, is not opened, and the report is left
// no printer that was not shown.
TEST_F(DestinationOptions, ASilentPrintServiceIsShownAndNotWaitedFor) {
  // Has to be listening before the destination window opens. As a local it stays up until the test
  // ends.
  testing_printing::SilentService silent((fs::current_path() / "silent.sock").string());
  ASSERT_TRUE(silent.listening());
  // Empties the settings, so that the windows start with no printer name at hand.
  rt::report::setPrinterSettings({});
  shell::DestinationChoice choice;
  scenario(R"sc(
    expect ?PrinterName shows "The print service does not answer"
    press "Options"
    expect "Current Printer:" shows "The print service does not answer"
    press "Select"
    expect message "Select A Printer" "The print service does not answer: no printer can be chosen now."
    answer Ok
    press "OK"
    press "Print Report"
    press "OK"
  )sc", [&] { choice = shell::AskReportDestination(); });
  EXPECT_EQ(choice.destination, shell::DestinationPrint);
  // The notice stands in the field where a printer's name would be, and must not be handed on as
  // one.
  EXPECT_EQ(choice.printer, "");
  EXPECT_EQ(printerSettings().printer, "");
}

// The copies were accepted in the options window, but closing the destination window by its box
// leaves the settings at 1, although its return value is the same as after OK.
TEST_F(DestinationOptions, CloseBoxAppliesNothing) {
  scenario(R"sc(
    press "Options"
    type "3" into "Copies:"
    press "OK"
    close
  )sc", [] { shell::ReportDestination(); });
  EXPECT_EQ(printerSettings().copies, 1);
}

// Printing into a file is switched off again when a later report does not ask for it.
TEST_F(DestinationOptions, PrintToFileAppliesBothWays) {
  scenario(R"sc(
    press "Options"
    press "Print To FIle"
    type "out/first.pdf" into ?FileName
    press "OK"
    press "OK"
  )sc", [] { shell::ReportDestination(); });
  EXPECT_TRUE(printerSettings().toFile);
  EXPECT_EQ(printerSettings().fileName, "out/first.pdf");
  // A second run on the settings the first one left. Its OK, with the options window not opened,
  // sets toFile back to false.
  scenario("press \"OK\"\n", [] { shell::ReportDestination(); });
  EXPECT_FALSE(printerSettings().toFile);
}

// Cancelling the file dialog leaves the name empty, and the options window accepts printing to a
// file without one. The destination window's OK then asks for the file: a cancel keeps that window
// open, and the next OK asks again.
TEST_F(DestinationOptions, FileChosenInTheDialogOrAskedForWhenNoneIsNamed) {
  scenario(R"sc(
    press "Options"
    press "Select A File"
    answer file cancel
    expect ?FileName shows ""
    press "Print To FIle"
    press "OK"
    press "OK"
    expect window "Report Destination"
    answer file cancel
    expect window "Report Destination"
    press "OK"
    answer file "/tmp/report.pdf"
  )sc", [] { shell::ReportDestination(); });
  EXPECT_NE(transcript.find("save dialog \"Select A File...\" filter \"PDF Files|*.pdf\""), std::string::npos)
      << transcript;
  EXPECT_TRUE(printerSettings().toFile);
  EXPECT_EQ(printerSettings().fileName, "/tmp/report.pdf");
}

}  // namespace
}  // namespace reports_test
