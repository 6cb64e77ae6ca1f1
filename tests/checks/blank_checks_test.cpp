// The blank check stock: the list and its form, as the main menu opens them. New checks
// are numbered at once and a cancelled one leaves nothing; a copy takes every field but
// the id, the funds line and the picture; "Select Client" copies only a client the
// picker handed back; a stored picture survives a change that loads none.
#include <gtest/gtest.h>

#include "runtime/image/image.h"
#include "tests/checks/checks_fixture.h"
#include "tests/report/pictures.h"

namespace testing_checks {
namespace {

class BlankChecks : public ChecksTest {
 protected:
  void SetUp() override {
    ChecksTest::SetUp();
    rt::DataFile blank(rec::BLANK);
    ASSERT_TRUE(blank.create());
  }
  static int32_t addBlank(Values values, const std::string& picture = "") {
    const int32_t p = add(rec::BLANK, values);
    if (!picture.empty()) {
      rt::DataFile f(rec::BLANK);
      EXPECT_TRUE(f.open() && f.getByPointer(p));
      f.rec.setBlob(rec::CHE1_PHOTOGRAPH, picture);
      EXPECT_TRUE(f.put());
    }
    return p;
  }
  void list(const std::string& scenario) { runProcedure("today 2024-03-15\n" + scenario, checks::VORNA074); }
  // Every stored check by id: "id first-name funds picture-bytes".
  static std::vector<std::string> stock() {
    std::vector<std::string> all;
    rt::DataFile f(rec::BLANK);
    if (!f.open()) return all;
    f.setKey(rec::CHE1_KEYCHECKID);
    while (f.next())
      all.push_back(f.rec.getText(rec::CHE1_CHECKID) + " " + f.rec.getText(rec::CHE1_FIRSTNAME) + " " +
                    f.rec.getText(rec::CHE1_FUNDS) + " " + std::to_string(f.rec.blob(rec::CHE1_PHOTOGRAPH).size()));
    return all;
  }
};

// An empty stock offers only "&Add"; a new check gets number 1 at once, and cancelling it
// with nothing typed asks nothing and leaves no check behind.
TEST_F(BlankChecks, EmptyStockAddsAndACancelledAddLeavesNothing) {
  list(R"(
expect status 1 "Browsing Records"
expect ?Copy disabled
expect ?Change disabled
expect ?Delete disabled
press "Add"
expect window "Enter Check Information"
expect ?Funds shows "Payable In U.S. Funds"
expect ?CkSign shows "C"
expect ?AnSign shows "A"
expect ?Image1 picture none
press "Cancel"
expect no message
expect ?List rows 0
press "Close"
)");
  EXPECT_TRUE(stock().empty());
}

// The copy gets the next number after the highest, U.S. funds and no picture; the
// original keeps its own. The first tab lists in the file's order and ignores typing.
TEST_F(BlankChecks, CopyTakesAllButIdFundsAndPicture) {
  const std::string picture = *rt::image::toStored(pictures::written(pictures::halves(40, 20), "png"));
  addBlank({{"CHE1:CHECKID", "5"}, {"CHE1:FIRSTNAME", "Zed"}, {"CHE1:FUNDS", "Payable In Canadian Funds"}}, picture);
  addBlank({{"CHE1:CHECKID", "2"}, {"CHE1:FIRSTNAME", "Amy"}});
  list(R"(
expect ?List row 1 shows "Zed"
key A on ?List
expect ?List selected 1
press "Copy"
expect ?FirstName shows "Zed"
expect ?Funds shows "Payable In U.S. Funds"
expect ?Image1 picture none
press "OK"
expect ?List rows 3
press "Close"
)");
  EXPECT_EQ(stock(), (std::vector<std::string>{"2 Amy  0", "5 Zed Payable In Canadian Funds " + std::to_string(picture.size()),
                                               "6 Zed Payable In U.S. Funds 0"}));
}

// "Select Client" copies the client the picker handed back ("Close" hands back the
// highlighted one), the phone cut to 12 characters; an empty names file copies nothing.
TEST_F(BlankChecks, SelectClientCopiesOnlyAHandedBackClient) {
  addBlank({{"CHE1:CHECKID", "1"}, {"CHE1:FIRSTNAME", "Old"}, {"CHE1:FUNDS", "Payable In Canadian Funds"}});
  list(R"(
press "Open"
press "Select Client"
press "Close"
expect ?FirstName shows "Old"
press "OK"
press "Close"
)");
  EXPECT_EQ(stock(), (std::vector<std::string>{"1 Old Payable In Canadian Funds 0"}));

  addClient({{"MAI:FIRSTNAME", "Ann"}, {"MAI:LASTNAME", "Lee"}, {"MAI:CKECKNAME", "Ann Lee"},
             {"MAI:HOMEPHONE", "555-123-4567x9"}, {"MAI:TRANSIT", "123456789"}, {"MAI:MONTHLYAMOUNT", "12.50"}});
  list(R"(
press "Open"
press "Select Client"
press "Close"
expect ?FirstName shows "Ann"
expect ?CheckName shows "Ann Lee"
expect ?Transit shows "123456789"
press "OK"
press "Close"
)");
  EXPECT_EQ(stock(), (std::vector<std::string>{"1 Ann Payable In Canadian Funds 0"}));
  rt::DataFile f(rec::BLANK);
  ASSERT_TRUE(f.open() && f.getByPointer(1));
  EXPECT_EQ(f.rec.getText(rec::CHE1_PHONE), "555-123-4567");
  EXPECT_EQ(f.rec.getDecimal(rec::CHE1_MONTHLYAMOUNT).plain(), "12.5");
  EXPECT_EQ(f.rec.getInt(rec::CHE1_CHECKDATE), testDay());
  EXPECT_EQ(f.rec.getText(rec::CHE1_CKSIGN), "C");
}

// Moving through "..." and the file name of a check with a stored picture, then OK,
// keeps the picture byte for byte.
TEST_F(BlankChecks, StoredPictureSurvivesAChangeThatLoadsNone) {
  const std::string picture = *rt::image::toStored(pictures::written(pictures::halves(300, 150), "png"));
  addBlank({{"CHE1:CHECKID", "1"}, {"CHE1:FIRSTNAME", "Ann"}}, picture);
  list(R"(
press "Open"
expect ?Image1 picture 300 150
focus ?LookupFile
focus ?ImageFileName
type "Bea" into ?FirstName
press "OK"
press "Close"
)");
  rt::DataFile f(rec::BLANK);
  ASSERT_TRUE(f.open() && f.getByPointer(1));
  EXPECT_EQ(f.rec.getText(rec::CHE1_FIRSTNAME), "Bea");
  EXPECT_EQ(f.rec.blob(rec::CHE1_PHOTOGRAPH), picture);
}

}  // namespace
}  // namespace testing_checks
