// Two stations, two real processes, printing the unprinted invoices at the same moment:
// each invoice is printed by one of them only, every invoice is printed, and a station
// that left invoices out says how many.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "contacts/contacts.h"
#include "invoices/invoices.h"
#include "tests/invoices/prints_fixture.h"
#include "tests/shell/other_station.h"
#include "tests/shell/print_station.h"

namespace testing_invoices {
namespace {

using testing_shell::OtherStation;

constexpr int kInvoices = 300;

// The other station's part: the print named by `procedure`, its pages and messages
// written to `out`.
const bool kPrintRole = testing_shell::addStationRole("print invoices", [](const std::string& procedure,
                                                                            const std::string& out) {
  contacts::registerProcedures();
  invoices::registerProcedures();
  testing_shell::writeStationPrint(testing_shell::printAsAStation(procedure), out);
});

// "N1000 Company": the company of an invoice the test added.
bool isCompany(const std::string& text) { return text.size() == 13 && text[0] == 'N' && text.ends_with(" Company"); }

class InvoicePrintStations : public PrintsTest {};

TEST_F(InvoicePrintStations, TwoStationsPrintEveryInvoiceOnce) {
  ASSERT_TRUE(kPrintRole);
  int saidLeftOut = 0;  // rounds in which a station said it left invoices out
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove("ORDERS.KVD");
    ASSERT_EQ(invoices(kInvoices).size(), size_t{kInvoices});
    OtherStation a("print invoices", rec::ORDERS, 0, "VORNA050", "a.txt"),
        b("print invoices", rec::ORDERS, 0, "VORNA050", "b.txt");
    ASSERT_TRUE(a.ready() && b.ready());
    a.go();
    b.go();
    ASSERT_EQ(a.finish(), 0);
    ASSERT_EQ(b.finish(), 0);

    std::map<std::string, int> both;
    for (const char* out : {"a.txt", "b.txt"}) {
      const auto print = testing_shell::readStationPrint(out);
      const auto printed = testing_shell::timesPrinted(print, isCompany);
      for (const auto& [invoice, times] : printed) both[invoice] += times;
      // Counted: the invoices read as unprinted and found printed when their turn came.
      const int said = testing_shell::leftOutSaid(print, "Invoice Printing", "invoices");
      EXPECT_GE(said, 0) << out << " said:\n" << testing_shell::messagesShown(print);
      EXPECT_LE(said, kInvoices - static_cast<int>(printed.size())) << out;
      saidLeftOut += said > 0;
    }
    EXPECT_EQ(both.size(), size_t{kInvoices}) << "every invoice printed";
    int twice = 0;
    for (const auto& [invoice, times] : both) twice += times != 1;
    EXPECT_EQ(twice, 0) << "invoices printed more than once";
    EXPECT_EQ(column(rec::ORDERS, rec::ORD_PRINTED), std::vector<std::string>(kInvoices, "Y"));
  }
  EXPECT_GT(saidLeftOut, 0) << "the stations never met: the test did not print at once";
}

}  // namespace
}  // namespace testing_invoices
