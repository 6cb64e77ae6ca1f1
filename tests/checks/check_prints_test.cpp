// The check prints: their pages against the page tables, the checks each prints and
// marks, what a cancel or a closed preview leaves, failed and concurrent write-backs, the
// payee of the client copy, and the MICR line measured on the page and in the PDF file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "checks/check_globals.h"
#include "checks/check_lines.h"
#include "runtime/report/definition.h"
#include "runtime/report/layout.h"
#include "runtime/report/printing.h"
#include "runtime/report/render.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/procedures.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/checks/checks_fixture.h"
#include "tests/checks/micr_geometry.h"
#include "tests/reports/keeping_sink.h"
#include "tests/shell/other_station.h"

namespace testing_checks {
namespace {

namespace fs = std::filesystem;
using rt::report::ControlKind;

// ---- The pages as defined -------------------------------------------------------------

struct Font {
  const char* face = nullptr;  // nullptr: no text
  int size = 0;
  bool bold = false, italic = false, underline = false;
};

struct Row {
  ControlKind kind;
  std::string what;  // the text, or the bound name
  std::string picture;
  int x, y, w, h;    // w and h 0: sized to the text; a line's h is 0
  Font font;
};

const std::string kDollars = "Dollars And Cents " + std::string(74, '/');

// The style-1 page, in definition order.
std::vector<Row> styleOne() {
  return {
    {Line, "", "", 42, 240, 7938, 0, {}},
    {Field, "CHE:CHECKNAME", "@S30", 1219, 302, 3313, 188, {"Arial", 12, true, false, false}},
    {Field, "CHE:CHECKNUMBER", "@S10", 7000, 323, 0, 0, {"Arial", 12, false, false, false}},
    {Field, "CHE:FEDNUMBER1", "@S15", 4760, 396, 1740, 146, {"Arial", 8, false, false, false}},
    {Field, "CHE:ADDRESS", "@s30", 1219, 479, 2625, 146, {"Arial", 10, false, false, false}},
    {Field, "CHE:FEDNUMBER2", "@S15", 4760, 552, 1740, 146, {"Arial", 8, false, false, false}},
    {Field, "CityStateZipLine", "@s30", 1219, 625, 0, 0, {"Arial", 10, false, false, false}},
    {Field, "CHE:PHONE", "@s12", 1219, 781, 0, 0, {"Arial", 10, false, false, false}},
    {Field, "CHE:CHECKDATE", "@D1", 7000, 813, 0, 0, {"Arial", 10, false, false, false}},
    {String, "Pay To The", "", 292, 1031, 750, 156, {"Arial", 10, false, false, false}},
    {String, "Order Of", "", 292, 1188, 573, 167, {"Arial", 10, false, false, false}},
    {Field, "CHE:PAYTO", "@s30", 1135, 1188, 4292, 229, {"Arial", 12, false, false, false}},
    {Field, "CHE:AMOUNT", "@n$*10.2", 6990, 1188, 0, 0, {"Arial", 12, true, false, false}},
    {String, "Pay Exactly", "", 1135, 1458, 948, 229, {"Arial", 12, true, true, false}},
    {Field, "CHE:AMOUNT", "@n$*10.2", 2104, 1458, 1021, 281, {"Arial", 14, true, true, false}},
    {String, kDollars, "", 3125, 1490, 4604, 177, {"Arial", 12, true, true, false}},
    {Field, "CHE:FUNDS", "@s30", 5469, 1698, 0, 0, {"Arial", 8, false, false, false}},
    {Field, "CHE:BANKNAME", "@S40", 1177, 1750, 2760, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:BANKADDRESS", "@S40", 1177, 1906, 2760, 156, {"Arial", 10, false, false, false}},
    {String, "SIGNATURE NOT REQUIRED", "", 5156, 2000, 2323, 188, {"Arial", 12, true, false, false}},
    {Field, "CHE:BANKCITYSTATEZIP", "@S40", 1177, 2042, 2760, 156, {"Arial", 10, false, false, false}},
    {String, "Your depositor has authorized this payment to payee.", "", 4969, 2167, 2677, 135, {"Arial", 8, false, false, false}},
    {String, "Memo", "", 250, 2292, 406, 208, {"Arial", 10, false, false, false}},
    {Field, "CHE:CHECKMEMO", "@S40", 740, 2292, 3917, 208, {"Arial", 10, false, false, false}},
    {String, "Payee to hold you harmless for payment of this document.", "", 4969, 2302, 2917, 135, {"Arial", 8, false, false, false}},
    {String, "This document shall be deposited only to credit of payee.", "", 4969, 2438, 2854, 135, {"Arial", 8, false, false, false}},
    {String, "Telephone/Fax Check Payment", "", 250, 2458, 3313, 146, {"Arial", 8, false, false, false}},
    {String, "Absence of endorsement is guaranteed by payee.", "", 4969, 2573, 2531, 167, {"Arial", 8, false, false, false}},
    {String, "Customer authorization obtained", "", 250, 2594, 1646, 146, {"Arial", 8, false, false, false}},
    {Field, "CHE:CHECKDATE", "@D1", 1885, 2594, 490, 146, {"Arial", 8, false, false, false}},
    {Field, "MicrLine", "@s70", 1427, 2958, 8000, 271, {"MICR 012 BT", 18, false, false, false}},
    {Line, "", "", 52, 3385, 7979, 0, {}},
    {String, "Cut on line above to mail copy below to your client in windowed envelope", "", 1656, 3458, 4698, 156, {"Arial", 8, true, false, false}},
    {Line, "", "", 10, 3729, 7958, 0, {}},
    {Field, "CHE:PAYTO", "@s30", 625, 3813, 2896, 229, {"Arial", 12, false, false, false}},
    {String, "Client Copy", "", 4583, 3833, 0, 0, {"Arial", 12, true, false, true}},
    {Field, "CHE:CHECKNUMBER", "@S10", 6844, 3844, 0, 0, {"Arial", 12, false, false, false}},
    {Field, "PAY:ADDRESS", "@s30", 635, 4010, 0, 0, {"Arial", 10, false, false, false}},
    {String, "Check Authorization Notice", "", 4563, 4073, 3344, 344, {"Arial", 18, true, false, false}},
    {Field, "PAY:CITYSTATEZIP", "@s30", 635, 4198, 0, 0, {"Arial", 10, false, false, false}},
    {String, "As per your authorization this check has been ", "", 4594, 4313, 2698, 146, {"Arial", 8, true, false, false}},
    {String, "deposited to make the payment you requested.", "", 4594, 4458, 2750, 208, {"Arial", 8, true, false, false}},
    {Field, "CHE:CHECKDATE", "@D1", 7354, 4531, 0, 0, {"Arial", 10, false, false, false}},
    {String, "Pay To The", "", 469, 4573, 750, 156, {"Arial", 10, false, false, false}},
    {String, "Order Of", "", 469, 4729, 573, 167, {"Arial", 10, false, false, false}},
    {Field, "CHE:PAYTO", "@s30", 1313, 4729, 4479, 229, {"Arial", 12, false, false, false}},
    {Field, "CHE:AMOUNT", "@n$*10.2", 6833, 4781, 0, 0, {"Arial", 12, true, false, false}},
    {String, "Pay Exactly", "", 1313, 4958, 948, 229, {"Arial", 12, true, true, false}},
    {Field, "CHE:AMOUNT", "@n$*10.2", 2281, 4958, 1021, 281, {"Arial", 14, true, true, false}},
    {String, kDollars, "", 3302, 4990, 4604, 177, {"Arial", 12, true, true, false}},
    {Field, "CHE:BANKNAME", "@S25", 5563, 5500, 2479, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:BANKADDRESS", "@S25", 5563, 5656, 2479, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:CHECKNAME", "@S30", 813, 5677, 3250, 146, {"Arial", 10, true, false, false}},
    {Field, "CHE:BANKCITYSTATEZIP", "@S25", 5563, 5792, 2479, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:ADDRESS", "@s30", 813, 5833, 2719, 146, {"Arial", 10, false, false, false}},
    {Field, "CHE:CITY", "@s15", 813, 5990, 1156, 146, {"Arial", 10, false, false, false}},
    {String, ",", "", 1938, 5990, 0, 0, {"Arial", 10, false, false, false}},
    {Field, "CHE:STATE", "@s2", 1990, 5990, 323, 146, {"Arial", 10, false, false, false}},
    {Field, "CHE:ZIP", "@s12", 2375, 5990, 938, 146, {"Arial", 10, false, false, false}},
    {String, "Memo", "", 4323, 6292, 406, 208, {"Arial", 10, false, false, false}},
    {Field, "CHE:CHECKMEMO", "@S40", 4792, 6302, 2979, 208, {"Arial", 10, false, false, false}},
    {Line, "", "", 83, 6865, 7958, 0, {}},
    {Line, "", "", 52, 7240, 7958, 0, {}},
    {Field, "CHE:CHECKNUMBER", "@S10", 6813, 7385, 0, 0, {"Arial", 12, false, false, false}},
    {Field, "CHE:CHECKNAME", "@S30", 1500, 7417, 3260, 146, {"Arial", 10, true, false, false}},
    {String, "Payee Copy", "", 219, 7438, 0, 0, {"Arial", 12, true, false, true}},
    {Field, "CHE:ADDRESS", "@s30", 1500, 7573, 2708, 146, {"Arial", 10, false, false, false}},
    {String, ",", "", 2615, 7750, 0, 0, {"Arial", 10, false, false, false}},
    {Field, "CHE:CITY", "@s15", 1500, 7760, 1156, 146, {"Arial", 10, false, false, false}},
    {Field, "CHE:STATE", "@s2", 2667, 7760, 302, 146, {"Arial", 10, false, false, false}},
    {Field, "CHE:ZIP", "@s12", 3010, 7760, 938, 146, {"Arial", 10, false, false, false}},
    {String, "NON-NEGOTIABLE", "", 4271, 7865, 0, 0, {"Arial", 18, true, false, false}},
    {Field, "CHE:CHECKDATE", "@D1", 6813, 7875, 0, 0, {"Arial", 10, false, false, false}},
    {Field, "CHE:PHONE", "@P###-###-####Pb", 2229, 7927, 875, 146, {"Arial", 8, false, false, false}},
    {String, "Pay To The", "", 177, 8146, 750, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:AMOUNT", "@n$*10.2", 6802, 8250, 0, 0, {"Arial", 12, true, false, false}},
    {String, "Order Of", "", 177, 8302, 573, 167, {"Arial", 10, false, false, false}},
    {Field, "CHE:PAYTO", "@s30", 1021, 8302, 4698, 229, {"Arial", 12, false, false, false}},
    {String, "Pay Exactly", "", 1021, 8688, 948, 229, {"Arial", 12, true, true, false}},
    {Field, "CHE:AMOUNT", "@n$*10.2", 1990, 8688, 1021, 281, {"Arial", 14, true, true, false}},
    {String, kDollars, "", 3010, 8719, 4604, 177, {"Arial", 12, true, true, false}},
    {Field, "CHE:BANKNAME", "@S25", 2500, 9063, 2427, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:BANKADDRESS", "@S25", 2500, 9219, 2427, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:BANKCITYSTATEZIP", "@S25", 2500, 9354, 2427, 156, {"Arial", 10, false, false, false}},
    {Field, "CHE:CHECKMEMO", "@S40", 646, 9552, 5021, 208, {"Arial", 10, false, false, false}},
    {Field, "MicrLine", "@s70", 1083, 9885, 8000, 271, {"MICR 012 BT", 18, false, false, false}},
    {Line, "", "", 10, 10240, 7958, 0, {}},

  };
}

Row& rowAt(std::vector<Row>& rows, int x, int y) {
  for (Row& r : rows)
    if (r.x == x && r.y == y) return r;
  ADD_FAILURE() << "no control at " << x << ", " << y;
  return rows.front();
}
void move(std::vector<Row>& rows, int x, int y, int toX, int toY) {
  Row& r = rowAt(rows, x, y);
  r.x = toX, r.y = toY;
}
void drop(std::vector<Row>& rows, int x, int y) {
  Row& r = rowAt(rows, x, y);
  rows.erase(rows.begin() + (&r - rows.data()));
}
// The account holder's phone on the check, as the three other pages have it.
void smallPhone(std::vector<Row>& rows) {
  Row& phone = rowAt(rows, 1219, 781);
  phone = {Field, "CHE:PHONE", "@s12b", 1219, 813, 875, 146, {"Arial", 8}};
}
void bankLines(std::vector<Row>& rows, int x, int y1, int y2, int y3) {
  move(rows, 1177, 1750, x, y1);
  move(rows, 1177, 1906, x, y2);
  move(rows, 1177, 2042, x, y3);
}

struct PageCase {
  const char* procedure;
  rt::report::Rect area, band;
  std::function<std::vector<Row>()> rows;
};

std::vector<Row> styleOneAll() {
  auto r = styleOne();
  move(r, 1219, 625, 1219, 635);
  smallPhone(r);
  bankLines(r, 1125, 1792, 1948, 2083);
  move(r, 250, 2292, 281, 2292);
  move(r, 740, 2292, 771, 2292);
  move(r, 250, 2458, 281, 2458);
  move(r, 250, 2594, 281, 2594);
  move(r, 1885, 2594, 1917, 2594);
  move(r, 5469, 1698, 5344, 1708);
  rowAt(r, 1656, 3458).what = "Cut on  line above to mail copy below to your client in windowed envelope";
  rowAt(r, 52, 3385) = {Line, "", "", 10, 3385, 7958, 0, {}};
  move(r, 83, 6865, 42, 6854);
  return r;
}

std::vector<Row> styleTwo() {
  auto r = styleOne();
  for (auto [x, y] : {std::pair{5156, 2000}, {4969, 2167}, {4969, 2302}, {4969, 2438}, {4969, 2573}, {250, 2458},
                      {250, 2594}, {1885, 2594}})
    drop(r, x, y);
  move(r, 250, 2292, 260, 2417);
  move(r, 740, 2292, 750, 2417);
  bankLines(r, 1156, 1792, 1948, 2083);
  move(r, 1219, 625, 1219, 635);
  smallPhone(r);
  move(r, 5469, 1698, 5719, 1698);
  rowAt(r, 52, 3385) = {Line, "", "", 21, 3385, 7979, 0, {}};
  move(r, 83, 6865, 63, 6854);
  r.push_back({String, std::string(96, '_'), "", 4594, 2417, 3417, 208, {"Arial", 10}});
  return r;
}

// Only the check, with its lower left block lifted out of the clear band.
std::vector<Row> threeUp() {
  auto r = styleOne();
  r.erase(std::find_if(r.begin(), r.end(), [](const Row& row) { return row.y == 3458; }), r.end());
  rowAt(r, 52, 3385) = {Line, "", "", 21, 3385, 7979, 0, {}};
  bankLines(r, 1135, 1802, 1958, 2094);
  move(r, 250, 2292, 260, 2302);
  move(r, 740, 2292, 750, 2302);
  move(r, 250, 2458, 260, 2469);
  move(r, 250, 2594, 260, 2604);
  move(r, 1885, 2594, 1896, 2604);
  move(r, 1219, 625, 1219, 635);
  smallPhone(r);
  move(r, 5469, 1698, 5396, 1719);
  return r;
}

// The payee copy's bottom line stands below its MICR line's print band, as the check's
// cut line does.
std::vector<Row> withPayeeEdge(std::vector<Row> r) {
  move(r, 10, 10240, 10, 10400);
  return r;
}

class CheckPages : public testing::TestWithParam<PageCase> {};

TEST_P(CheckPages, HoldEveryControlOfTheirTable) {
  const PageCase& c = GetParam();
  const auto def = rt::report::findReportDefinition(ZANDREL_TESTS_DIR "/../windows", c.procedure, "P1$REPORT");
  EXPECT_EQ(def->area, c.area);
  EXPECT_EQ(def->font.name, "Arial");
  EXPECT_EQ(def->font.size, 10);
  EXPECT_TRUE(def->header.empty() && def->footer.empty() && def->form.empty());
  ASSERT_EQ(def->details.size(), 1u);
  EXPECT_EQ(def->details[0].at, c.band);
  const auto& controls = def->details[0].controls;
  const std::vector<Row> want = c.rows();
  ASSERT_EQ(controls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const rt::report::ControlDef& got = controls[i];
    const Row& w = want[i];
    SCOPED_TRACE(std::to_string(i) + ": " + w.what + " at " + std::to_string(w.x) + ", " + std::to_string(w.y));
    EXPECT_EQ(got.kind, w.kind);
    EXPECT_EQ(w.kind == String ? got.text : got.use, w.what);
    EXPECT_EQ(got.picture, w.picture);
    EXPECT_EQ(got.at, (rt::report::Rect{w.x, w.y, w.w, w.h}));
    EXPECT_EQ(got.micr, w.what == "MicrLine");
    if (!w.font.face) continue;
    const rt::report::RunFont f = rt::report::runFont(got.font, def->font);
    EXPECT_EQ(f, (rt::report::RunFont{w.font.face, w.font.size, w.font.bold, w.font.italic, w.font.underline}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, CheckPages,
    testing::Values(PageCase{"VORNA013", {250, 125, 8250, 11000}, {-10, 10, 8250, 10427}, [] { return withPayeeEdge(styleOne()); }},
                    PageCase{"VORNA016", {254, 125, 8250, 11000}, {10, 10, 8250, 10427}, [] { return withPayeeEdge(styleOneAll()); }},
                    PageCase{"VORNA017", {250, 125, 8250, 11000}, {10, 10, 8250, 10427}, [] { return withPayeeEdge(styleTwo()); }},
                    PageCase{"VORNA019", {250, 125, 8250, 11000}, {10, 10, 8250, 3583}, threeUp}),
    [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.procedure); });

// ---- Runs over checks -----------------------------------------------------------------

using reports_test::kPrint;
const char* const kNothingToPrint = "press \"Print Report\"\npress \"OK\"\n";

class CheckPrints : public ChecksPrintTest {
 protected:
  // A check of `last` with a MICR line and three drafts left.
  static int32_t check(const std::string& last, const std::string& number = "1001", Values more = {}) {
    const std::string name = "Ann " + last;
    const int32_t p = addCheck({{"CHE:FIRSTNAME", "Ann"},        {"CHE:LASTNAME", last},     {"CHE:CHECKNUMBER", number},
                                {"CHE:CKSIGN", "C"},             {"CHE:ANSIGN", "A"},        {"CHE:TRANSIT", "123456789"},
                                {"CHE:ACCOUNTNUMBER", "445566"}, {"CHE:AMOUNT", "125.50"},   {"CHE:X2", "3"},
                                {"CHE:PAYTO", "Acme Supply"},    {"CHE:CHECKNAME", name},    {"CHE:CHECKDATE", "2024-03-15"}});
    if (more.size() == 0) return p;
    auto f = stored(rec::CHECKS, p);
    for (const auto& [field, value] : more) f->rec.setText(*rt::findField(rec::CHECKS, field), value);
    EXPECT_TRUE(f->put());
    return p;
  }
  // Runs a print as the style window does: the held check in the buffer, the tags of the
  // posting list set. Its response.
  int32_t print(const char* procedure, const std::string& scenario, const std::string& heldLastName = "",
                const std::vector<int32_t>& tagged = {}, std::function<void(int)> rested = {}) {
    int32_t response = 0;
    const int rc = play(
        scenario,
        [&] {
          for (int32_t p : tagged) shell::SetTag_(rec::UnprintedChecksTagTable, p, "x");
          shell::dataFile(rec::CHECKS).rec.setString(rec::CHE_LASTNAME, heldLastName);
          shell::findProcedure(procedure)();
          response = rt::ProcedureResponse;
        },
        std::move(rested));
    EXPECT_EQ(rc, 0) << transcript;
    return response;
  }
  static std::string field(int32_t pointer, const rt::Field& f) { return stored(rec::CHECKS, pointer)->rec.getText(f); }
  // The check names on a page, top to bottom.
  static std::vector<std::string> namesOn(const rt::report::Page& page, int x) {
    std::vector<std::string> out;
    for (const auto* t : page.texts())
      if (t->x == x && t->text.rfind("Ann ", 0) == 0) out.push_back(std::string(rt::trim(t->text)));
    return out;
  }
};

// The check name on a style-1 check: 250 + 10 + 1219 across (style 1 of tagged checks
// sits 20 further left).
constexpr int kNameX = 250 + 10 + 1219;

TEST_F(CheckPrints, TaggedChecksOfTheHeldLastNameOnly) {
  const int32_t smith = check("Smith"), shout = check("SMITH "), untagged = check("Smith", "1002"),
                jones = check("Jones"), printed = check("smith", "1003", {{"CHE:DONE", "Y"}});
  EXPECT_EQ(print("VORNA013", kPrint, "smith", {smith, shout, jones, printed}), rt::ResponseCompleted);
  EXPECT_EQ(sink_->pages().size(), 2u);
  for (int32_t p : {smith, shout}) {
    EXPECT_EQ(field(p, rec::CHE_DONE), "Y");
    EXPECT_EQ(field(p, rec::CHE_X2), "2");
  }
  for (int32_t p : {untagged, jones}) {
    EXPECT_EQ(field(p, rec::CHE_DONE), "");
    EXPECT_EQ(field(p, rec::CHE_X2), "3");
  }
  EXPECT_EQ(field(printed, rec::CHE_X2), "3") << "a printed check is not printed again";
  int tags = -1;
  play("", [&] { tags = shell::CountTags(rec::UnprintedChecksTagTable); });
  EXPECT_EQ(tags, 4) << "the tags stay";
}

TEST_F(CheckPrints, NothingToPrintGivesNoPageNoPreviewAndWritesNothing) {
  const int32_t jones = check("Jones");
  for (const char* destination : {"View Report", "Print Report"}) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(print("VORNA013", std::string("press \"") + destination + "\"\npress \"OK\"\n", "Smith", {jones}),
              rt::ResponseCancelled);
    EXPECT_FALSE(said("Report Preview")) << transcript;
  }
  EXPECT_EQ(print("VORNA016", kPrint), rt::ResponseCompleted);
  EXPECT_EQ(print("VORNA019", kNothingToPrint), rt::ResponseCancelled) << "everything printed by now";
  EXPECT_EQ(sink_->pages().size(), 1u);
}

TEST_F(CheckPrints, SevenChecksThreeUpMakeThreePagesInLastNameOrder) {
  for (const char* last : {"Gamma", "alpha", "Eta", "Beta", "Zeta", "delta", "Epsilon"}) check(last);
  EXPECT_EQ(print("VORNA019", kPrint), rt::ResponseCompleted);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 3u);
  std::vector<std::string> names;
  std::vector<size_t> perPage;
  for (const auto& page : pages) {
    const auto on = namesOn(page, kNameX);
    perPage.push_back(on.size());
    names.insert(names.end(), on.begin(), on.end());
  }
  EXPECT_EQ(perPage, (std::vector<size_t>{3, 3, 1}));
  EXPECT_EQ(names, (std::vector<std::string>{"Ann alpha", "Ann Beta", "Ann delta", "Ann Epsilon", "Ann Eta",
                                             "Ann Gamma", "Ann Zeta"}));
  // The second check of a page stands one band (3583) below the first.
  const auto* second = pages[0].findText("Ann Beta");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->y, 125 + 10 + 3583 + 302 + 0 * 1);
}

// Thirty checks, cancelled after the first batch: 25 were generated, and they stay marked
// printed and counted down although nothing reached the printer.
TEST_F(CheckPrints, ACancelKeepsTheGeneratedChecksMarked) {
  std::vector<int32_t> all;
  for (int i = 0; i < 30; ++i) all.push_back(check("Last" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
  EXPECT_EQ(print("VORNA016", "press \"Print Report\"\npress \"OK\"\nwait 1\npress \"Cancel\"\nexpect no window \"Generating Report\"\n"),
            rt::ResponseCancelled);
  EXPECT_TRUE(sink_->pages().empty());
  int marked = 0, countedDown = 0;
  for (int32_t p : all) {
    marked += field(p, rec::CHE_DONE) == "Y";
    countedDown += field(p, rec::CHE_X2) == "2";
  }
  EXPECT_EQ(marked, 25);
  EXPECT_EQ(countedDown, 25);
  EXPECT_EQ(field(all[24], rec::CHE_DONE), "Y");
  EXPECT_EQ(field(all[25], rec::CHE_DONE), "");
}

TEST_F(CheckPrints, APreviewClosedWithoutPrintingLeavesThemMarked) {
  const int32_t a = check("Able"), b = check("Baker");
  EXPECT_EQ(print("VORNA016", "press \"View Report\"\npress \"OK\"\nwait 1s\nexpect window \"Report Preview\"\nclose\n"),
            rt::ResponseCompleted);
  EXPECT_TRUE(sink_->pages().empty());
  for (int32_t p : {a, b}) EXPECT_EQ(field(p, rec::CHE_DONE), "Y");
}

TEST_F(CheckPrints, StyleTwoNeverCountsDown) {
  const int32_t a = check("Able", "1001", {{"CHE:X2", "12"}}), b = check("Able", "1002", {{"CHE:X2", "-3"}});
  EXPECT_EQ(print("VORNA017", kPrint, "Able", {a, b}), rt::ResponseCompleted);
  EXPECT_EQ(field(a, rec::CHE_X2), "12");
  EXPECT_EQ(field(b, rec::CHE_X2), "-3");
  EXPECT_EQ(field(b, rec::CHE_DONE), "Y");
  EXPECT_EQ(print("VORNA016", kNothingToPrint), rt::ResponseCancelled) << "printed, so gone from the unprinted";
}

struct RefusedCase {
  const char* name;
  const char* role;  // what the other station does to the file
  int checks;
  int fromLine;      // the scenario line before which it starts
  size_t pages;
};

class CheckPrintsRefused : public CheckPrints, public testing::WithParamInterface<RefusedCase> {};

// The marks of a batch cannot be written: another station holds the file (the batch's
// transaction cannot begin) or reads it unfinished (its commit cannot be made). None of
// that batch's checks prints or changes, and the closing message names them as still to
// be printed; a batch committed before prints as usual.
TEST_P(CheckPrintsRefused, LeaveTheBatchUnprintedAndNamed) {
  const RefusedCase& c = GetParam();
  std::vector<int32_t> all;
  for (int i = 0; i < c.checks; ++i) all.push_back(check("Last" + std::to_string(100 + i), std::to_string(2000 + i)));
  std::unique_ptr<testing_shell::OtherStation> other;
  auto rested = [&](int line) {
    if (line == c.fromLine) {
      other = std::make_unique<testing_shell::OtherStation>(c.role, rec::CHECKS);
      ASSERT_TRUE(other->ready());
    }
  };
  EXPECT_EQ(print("VORNA016",
                  "press \"Print Report\"\npress \"OK\"\nwait 1\nwait 1\nexpect message \"Check Printing\"\nanswer Ok\n", "",
                  {}, rested),
            rt::ResponseCompleted);
  ASSERT_TRUE(other);
  other->go();
  EXPECT_EQ(other->finish(), 0);
  EXPECT_TRUE(said("These checks were not printed: they could not be marked as printed")) << transcript;
  EXPECT_EQ(sink_->pages().size(), c.pages);
  const size_t printed = c.pages;
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE("check " + std::to_string(i));
    EXPECT_EQ(field(all[i], rec::CHE_DONE), i < printed ? "Y" : "");
    EXPECT_EQ(field(all[i], rec::CHE_X2), i < printed ? "2" : "3");
    EXPECT_EQ(said("Last" + std::to_string(100 + i) + " " + std::to_string(2000 + i)), i >= printed) << transcript;
  }
}

INSTANTIATE_TEST_SUITE_P(Stations, CheckPrintsRefused,
                         testing::Values(RefusedCase{"FileHeld", "hold", 3, 3, 0},
                                         RefusedCase{"CommitRefused", "read", 3, 3, 0},
                                         RefusedCase{"SecondBatchHeld", "hold", 27, 4, 25}),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// A printer that takes no page.
class RefusingSink : public rt::report::PageSink {
 public:
  bool print(const rt::report::PrintJob&) override { return false; }
};

// A failed print's message for one record and for more.
struct MarkedCase {
  const char* name;
  int records;
  const char* said;
};

std::string caseName(const testing::TestParamInfo<MarkedCase>& i) { return i.param.name; }

class CheckPrintsFailed : public CheckPrints, public testing::WithParamInterface<MarkedCase> {};

// Pages that cannot be printed leave their checks marked (another station could print
// them meanwhile): the message says how many and how they are printed again, in words
// that agree with one.
TEST_P(CheckPrintsFailed, SayWhatTheyLeftMarked) {
  std::vector<int32_t> made;
  for (int i = 0; i < GetParam().records; ++i) made.push_back(check("Last" + std::to_string(i)));
  rt::report::setPageSink(std::make_shared<RefusingSink>());
  EXPECT_EQ(print("VORNA016", "press \"Print Report\"\npress \"OK\"\nwait 1s\nexpect message \"Printing Error\"\nanswer Ok\n"),
            rt::ResponseCompleted);
  EXPECT_TRUE(said(GetParam().said)) << transcript;
  for (int32_t p : made) EXPECT_EQ(field(p, rec::CHE_DONE), "Y");
}

INSTANTIATE_TEST_SUITE_P(
    Counts, CheckPrintsFailed,
    testing::Values(MarkedCase{"One", 1,
                               "1 check was marked printed as the pages were made. It is printed again from "
                               "\\\"Check Register And Reprint Checks\\\": tag it there and press \\\"Reprint Tagged "
                               "Checks\\\"."},
                    MarkedCase{"Two", 2,
                               "2 checks were marked printed as the pages were made. They are printed again from "
                               "\\\"Check Register And Reprint Checks\\\": tag them there and press \\\"Reprint "
                               "Tagged Checks\\\"."}),
    caseName);

// An account number longer than the on-us field holds is not printed, and is named.
TEST_F(CheckPrints, AnAccountTooLongForTheOnUsFieldIsNotPrinted) {
  const int32_t fits = check("Able", "1", {{"CHE:ACCOUNTNUMBER", "123456789012345678"}});
  const int32_t tooLong = check("Baker", "2", {{"CHE:ACCOUNTNUMBER", "1234567890123456789"}});
  EXPECT_EQ(print("VORNA016", "press \"Print Report\"\npress \"OK\"\nwait 1s\nexpect message \"Check Printing\"\nanswer Ok\n"),
            rt::ResponseCompleted);
  EXPECT_TRUE(said("Baker 2")) << transcript;
  EXPECT_EQ(sink_->pages().size(), 1u);
  EXPECT_EQ(field(fits, rec::CHE_DONE), "Y");
  EXPECT_EQ(field(tooLong, rec::CHE_DONE), "");
}

struct MeanwhileCase {
  const char* name;
  const char* field;
  const char* value;
  const char* memo;       // afterwards
  const char* draftsLeft;
  size_t pages;
  const char* said;       // the closing message, or nullptr
};

class CheckPrintsMeanwhile : public CheckPrints, public testing::WithParamInterface<MeanwhileCase> {};

// Another station changes the 26th check after the run read it and before it is written
// back (between two batches): its change survives; a check it marked printed is left off
// this station's pages, not counted down again, and counted in the closing message.
TEST_P(CheckPrintsMeanwhile, TheWriteBackKeepsAnotherStationsChange) {
  const MeanwhileCase& c = GetParam();
  std::vector<int32_t> all;
  for (int i = 0; i < 26; ++i)
    all.push_back(check("Last" + std::string(i < 10 ? "0" : "") + std::to_string(i), "1", {{"CHE:CHECKMEMO", "Ours"}}));
  auto rested = [&](int line) {
    if (line == 4) {
      EXPECT_EQ(testing_shell::OtherStation("change", rec::CHECKS, all[25], c.field, c.value).finish(), 0);
    }
  };
  std::string scenario = "press \"Print Report\"\npress \"OK\"\nwait 1\nwait 1\n";
  if (c.said) scenario += "expect message \"Check Printing\" \"" + std::string(c.said) + "\"\nanswer Ok\n";
  EXPECT_EQ(print("VORNA016", scenario, "", {}, rested), rt::ResponseCompleted);
  EXPECT_EQ(sink_->pages().size(), c.pages);
  EXPECT_EQ(field(all[25], rec::CHE_CHECKMEMO), c.memo);
  EXPECT_EQ(field(all[25], rec::CHE_X2), c.draftsLeft);
  EXPECT_EQ(field(all[25], rec::CHE_DONE), "Y");
}

INSTANTIATE_TEST_SUITE_P(
    Stations, CheckPrintsMeanwhile,
    testing::Values(MeanwhileCase{"Memo", "CHE:CHECKMEMO", "Theirs", "Theirs", "2", 26, nullptr},
                    MeanwhileCase{"Printed", "CHE:DONE", "Y", "Ours", "3", 25,
                                  "1 check was left out: another station printed it meanwhile."}),
    [](const testing::TestParamInfo<MeanwhileCase>& i) { return std::string(i.param.name); });

// Another station deletes the 26th check after the run read it: it is not printed (a
// deleted check may have been voided), and the closing message names it.
TEST_F(CheckPrints, ACheckDeletedMeanwhileIsNotPrinted) {
  std::vector<int32_t> all;
  for (int i = 0; i < 26; ++i) all.push_back(check("Last" + std::to_string(100 + i), std::to_string(2000 + i)));
  auto rested = [&](int line) {
    if (line == 4) {
      EXPECT_EQ(testing_shell::OtherStation("delete", rec::CHECKS, all[25]).finish(), 0);
    }
  };
  EXPECT_EQ(print("VORNA016",
                  "press \"Print Report\"\npress \"OK\"\nwait 1\nwait 1\nexpect message \"Check Printing\"\nanswer Ok\n", "",
                  {}, rested),
            rt::ResponseCompleted);
  EXPECT_TRUE(said("This check was not printed: another station deleted it meanwhile:\\n    Last125 2025"))
      << transcript;
  EXPECT_EQ(sink_->pages().size(), 25u);
}

// The client copy shows the address of the payee the check is made out to, found by name
// ignoring case (the first of equal names), and none when there is no such payee.
TEST_F(CheckPrints, TheClientCopyShowsTheChecksOwnPayee) {
  addPayee({{"PAY:PAYTO", "Acme Supply"}, {"PAY:ADDRESS", "1 Main St"}, {"PAY:CITYSTATEZIP", "Springfield, IL 62701"}});
  addPayee({{"PAY:PAYTO", "ACME SUPPLY"}, {"PAY:ADDRESS", "9 Other Rd"}, {"PAY:CITYSTATEZIP", "Elsewhere"}});
  addPayee({{"PAY:PAYTO", "Bolt Works"}, {"PAY:ADDRESS", "2 Mill Ln"}, {"PAY:CITYSTATEZIP", "Peoria, IL 61602"}});
  check("Able", "1", {{"CHE:PAYTO", "acme supply"}});
  check("Baker", "2", {{"CHE:PAYTO", "Bolt Works"}});
  check("Charlie", "3", {{"CHE:PAYTO", "Nobody Known"}});
  EXPECT_EQ(print("VORNA016", kPrint), rt::ResponseCompleted);
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 3u);
  const int addressX = 254 + 10 + 635, addressY = 125 + 10 + 4010, cityY = 125 + 10 + 4198;
  auto textAt = [](const rt::report::Page& page, int x, int y) {
    for (const auto* t : page.texts())
      if (t->x == x && t->y == y) return std::string(rt::trim(t->text));
    return std::string();
  };
  EXPECT_EQ(textAt(pages[0], addressX, addressY), "1 Main St");
  EXPECT_EQ(textAt(pages[0], addressX, cityY), "Springfield, IL 62701");
  EXPECT_EQ(textAt(pages[1], addressX, addressY), "2 Mill Ln");
  EXPECT_EQ(textAt(pages[2], addressX, addressY), "");
}

// ---- The MICR line on paper ---------------------------------------------------------

struct MicrCheck {
  const char* name;
  const char* number;
  const char* transit;
  const char* account;
};

const MicrCheck kMicrChecks[] = {
    {"Typical", "1001", "123456789", "445566"},
    {"Longest", "1234567890", "987654321", "123456789012345678"},
    {"ShortTransit", "77", "123456", "9"},
    {"BlankNumber", "", "111000025", "42"},
};

std::string positioned(const MicrCheck& c) {
  return *checks::PositionedMicrLine({"C", c.number, "A", c.transit, c.account});
}

class MicrOnPaper : public CheckPrints {
 protected:
  // Checks every strip of every page, as drawn and as read back from a PDF file.
  void measure(const std::vector<rt::report::Page>& pages, const std::vector<std::vector<CheckStrip>>& strips) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    expectMicrOnPaper(pages, strips, (folder_ / (test + ".pdf")).string());
  }
};

// The check and the payee copy of a style-1 page end at their lines, 3385 and 10400 down
// the band (at 10 down the area at 125).
constexpr int kCheckEdge = 125 + 10 + 3385, kPayeeEdge = 125 + 10 + 10400, kBand = 3583;

TEST_F(MicrOnPaper, StyleOneCarriesTheLineAtTheStandardsPlaces) {
  for (const auto& c : kMicrChecks)
    check(std::string("Able") + c.name, c.number, {{"CHE:TRANSIT", c.transit}, {"CHE:ACCOUNTNUMBER", c.account}});
  EXPECT_EQ(print("VORNA016", kPrint), rt::ResponseCompleted);
  std::vector<std::vector<CheckStrip>> strips;
  // In last-name order: Able + BlankNumber, Longest, ShortTransit, Typical.
  for (int i : {3, 1, 2, 0})
    strips.push_back({{kCheckEdge, positioned(kMicrChecks[i])}, {kPayeeEdge, positioned(kMicrChecks[i])}});
  measure(sink_->pages(), strips);
}

TEST_F(MicrOnPaper, TheOtherStylesToo) {
  const std::string line = positioned(kMicrChecks[0]);
  const int32_t tagged = check("Able");
  EXPECT_EQ(print("VORNA013", kPrint, "Able", {tagged}), rt::ResponseCompleted);
  measure(sink_->pages(), {{{kCheckEdge, line}, {kPayeeEdge, line}}});
  freshSink();
  const int32_t second = check("Baker");
  EXPECT_EQ(print("VORNA017", kPrint, "Baker", {second}), rt::ResponseCompleted);
  measure(sink_->pages(), {{{kCheckEdge, line}, {kPayeeEdge, line}}});
  freshSink();
  for (const char* last : {"Charlie", "Delta", "Echo"}) check(last);
  EXPECT_EQ(print("VORNA019", kPrint), rt::ResponseCompleted);
  measure(sink_->pages(), {{{kCheckEdge, line}, {kCheckEdge + kBand, line}, {kCheckEdge + 2 * kBand, line}}});
}

}  // namespace
}  // namespace testing_checks

// ---- The monthly drafts printed as checks ---------------------------------------------

namespace testing_checks {
namespace {

// The draft page: style 1's check with its lower left block a little lower and to the
// right, its cut line and client-copy line moved, its dates right-aligned.
std::vector<Row> draftPage() {
  auto r = withPayeeEdge(styleOne());
  smallPhone(r);
  bankLines(r, 1135, 1781, 1938, 2073);
  move(r, 250, 2292, 260, 2302);
  move(r, 740, 2292, 750, 2302);
  move(r, 250, 2458, 260, 2469);
  move(r, 250, 2594, 260, 2604);
  move(r, 1885, 2594, 1896, 2604);
  rowAt(r, 52, 3385) = {Line, "", "", 10, 3375, 7979, 0, {}};
  move(r, 83, 6865, 73, 6865);
  return r;
}

INSTANTIATE_TEST_SUITE_P(Drafts, CheckPages,
                         testing::Values(PageCase{"VORNA095", {250, 125, 8250, 11000}, {10, 10, 8250, 10427}, draftPage}),
                         [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.procedure); });

TEST(DraftPage, DatesStandRightAligned) {
  const auto def = rt::report::findReportDefinition(ZANDREL_TESTS_DIR "/../windows", "VORNA095", "P1$REPORT");
  int right = 0;
  for (const auto& c : def->details[0].controls) {
    const bool date = c.use == "CHE:CHECKDATE";
    EXPECT_EQ(c.align == rt::report::Align::Right, date) << c.equate;
    right += date;
  }
  EXPECT_EQ(right, 4);
}

class DraftChecks : public CheckPrints {
 protected:
  // A draft of `last`, tagged in the drafts' table unless `tagged` is false.
  int32_t draft(const std::string& last, const std::string& left, bool tagged = true, Values more = {}) {
    const int32_t p = check(last, "77", {{"CHE:X2", left}, {"CHE:CHECKDATE", "2024-01-02"}});
    if (more.size() != 0) {
      auto f = stored(rec::CHECKS, p);
      for (const auto& [field, value] : more) f->rec.setText(*rt::findField(rec::CHECKS, field), value);
      EXPECT_TRUE(f->put());
    }
    if (tagged) tagged_.push_back(p);
    return p;
  }
  // Runs "Enter Starting Check Number:" as the drafts list does, with the tags set.
  void run(const std::string& scenario, std::function<void(int)> rested = {}) {
    int32_t response = 0;
    const int rc = play(
        scenario,
        [&] {
          for (int32_t p : tagged_) shell::SetTag_(rec::DraftsTagTable, p, "x");
          checks::VORNA094();
          response = rt::ProcedureResponse;
        },
        std::move(rested));
    EXPECT_EQ(rc, 0) << transcript;
    EXPECT_EQ(response, rt::ResponseCancelled);
  }
  static std::string printFrom(const std::string& start) {
    return "type \"" + start + "\" into ?StartNumber\npress \"Continue\"\n" + kPrint;
  }
  void TearDown() override {
    checks::LastCheckNumber.clear();
    CheckPrints::TearDown();
  }
  std::vector<int32_t> tagged_;
};

constexpr int kDraftNumberX = 250 + 10 + 7000, kDraftNumberY = 125 + 10 + 323;

std::string numberOn(const rt::report::Page& page) {
  for (const auto* t : page.texts())
    if (t->x == kDraftNumberX && t->y == kDraftNumberY) return std::string(rt::trim(t->text));
  return "(none)";
}

// Tagged drafts with drafts left, in last-name order, numbered from the number typed and
// dated today; the number after the last stays for the next run.
TEST_F(DraftChecks, NumberDateAndCountDownTheTaggedDrafts) {
  addPayee({{"PAY:PAYTO", "Acme Supply"}, {"PAY:ADDRESS", "1 Main St"}, {"PAY:CITYSTATEZIP", "Springfield, IL 62701"}});
  const int32_t baker = draft("Baker", "1"), able = draft("Able", "3"), cole = draft("Cole", "0"),
                dunn = draft("Dunn", "-1"), east = draft("East", "5", false);
  run(printFrom("1001"));
  auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(numberOn(pages[0]), "1001");
  EXPECT_EQ(numberOn(pages[1]), "1002");
  EXPECT_NE(pages[0].findText("1 Main St"), nullptr) << "the client copy shows the draft's payee";
  EXPECT_EQ(field(able, rec::CHE_CHECKNUMBER), "1001");
  EXPECT_EQ(field(able, rec::CHE_X2), "2");
  EXPECT_EQ(field(baker, rec::CHE_CHECKNUMBER), "1002");
  EXPECT_EQ(field(baker, rec::CHE_X2), "0");
  for (int32_t p : {able, baker}) {
    EXPECT_EQ(field(p, rec::CHE_CHECKDATE), std::to_string(testDay()));
    EXPECT_EQ(field(p, rec::CHE_DONE), "") << "a draft is never marked printed";
  }
  for (int32_t p : {cole, dunn, east}) EXPECT_EQ(field(p, rec::CHE_CHECKNUMBER), "77");
  EXPECT_EQ(field(dunn, rec::CHE_X2), "-1") << "no draft is drawn without one left";
  EXPECT_EQ(checks::LastCheckNumber, "1003");

  // Run again from the number offered: only the first has a draft left.
  freshSink();
  run(std::string("expect ?StartNumber shows \"1003\"\npress \"Continue\"\n") + kPrint);
  pages = sink_->pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(numberOn(pages[0]), "1003");
  EXPECT_EQ(field(able, rec::CHE_X2), "1");
  EXPECT_EQ(checks::LastCheckNumber, "1004");
}

struct NumberCase {
  const char* name;
  const char* start;
  std::vector<const char*> numbers;  // the drafts' new numbers, in order
  const char* next;                  // LastCheckNumber afterwards
  bool outOfNumbers;
};

class DraftNumbers : public DraftChecks, public testing::WithParamInterface<NumberCase> {};

TEST_P(DraftNumbers, FollowTheStartingNumber) {
  const NumberCase& c = GetParam();
  const int32_t a = draft("Able", "2"), b = draft("Baker", "2"), d = draft("Cole", "2");
  run(printFrom(c.start) + (c.outOfNumbers ? "expect message \"Check Printing\"\nanswer Ok\n" : ""));
  const std::vector<int32_t> all{a, b, d};
  for (size_t i = 0; i < all.size(); ++i) {
    const bool given = i < c.numbers.size();
    EXPECT_EQ(field(all[i], rec::CHE_CHECKNUMBER), given ? c.numbers[i] : "77") << i;
    EXPECT_EQ(field(all[i], rec::CHE_X2), given ? "1" : "2") << i;
  }
  EXPECT_EQ(sink_->pages().size(), c.numbers.size());
  EXPECT_EQ(checks::LastCheckNumber, c.next);
  EXPECT_EQ(said("does not fit in the ten characters"), c.outOfNumbers) << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DraftNumbers,
    testing::Values(NumberCase{"LeadingZerosAsTyped", "0100", {"0100", "101", "102"}, "103", false},
                    NumberCase{"LastOneThatFits", "9999999998", {"9999999998", "9999999999"}, "", true},
                    NumberCase{"TenNines", "9999999999", {"9999999999"}, "", true}),
    [](const testing::TestParamInfo<NumberCase>& i) { return std::string(i.param.name); });

// A start that is not a number above zero is refused where it was typed: nothing prints.
TEST_F(DraftChecks, OnlyANumberAboveZeroStarts) {
  const int32_t a = draft("Able", "2");
  run(R"(
type "" into ?StartNumber
press "Continue"
expect ?StartNumber focused
type "A12" into ?StartNumber
press "Continue"
type "-5" into ?StartNumber
press "Continue"
type "0" into ?StartNumber
press "Continue"
type "12 3" into ?StartNumber
press "Continue"
expect beeps 5
expect no window "Print Destination"
press "Cancel"
)");
  EXPECT_TRUE(sink_->pages().empty());
  EXPECT_EQ(field(a, rec::CHE_CHECKNUMBER), "77");
}

class DraftChecksFailed : public DraftChecks, public testing::WithParamInterface<MarkedCase> {};

// Drafts that cannot be printed stay numbered, dated and counted down: the message says
// how many, and how to set them back before they are printed again, in words that agree
// with one.
TEST_P(DraftChecksFailed, SayWhatTheyLeftNumbered) {
  for (int i = 0; i < GetParam().records; ++i) draft("Last" + std::to_string(i), "3");
  rt::report::setPageSink(std::make_shared<RefusingSink>());
  run(printFrom("100") + "expect message \"Printing Error\"\nanswer Ok\n");
  EXPECT_TRUE(said(GetParam().said)) << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DraftChecksFailed,
    testing::Values(MarkedCase{"One", 1,
                               "1 draft was numbered, dated and counted down as the pages were made. Before it is "
                               "printed again, set its check number and drafts left back in its draft form"},
                    MarkedCase{"Two", 2,
                               "2 drafts were numbered, dated and counted down as the pages were made. Before they "
                               "are printed again, set each one's check number and drafts left back in its draft "
                               "form"}),
    caseName);

// The number the blank-check numbering left is offered, and taken as the first.
TEST_F(DraftChecks, TheLastBlankCheckNumberIsOffered) {
  const int32_t a = draft("Able", "2");
  checks::LastCheckNumber = "1500";
  run(std::string("expect ?StartNumber shows \"1500\"\npress \"Continue\"\n") + kPrint);
  EXPECT_EQ(field(a, rec::CHE_CHECKNUMBER), "1500");
  EXPECT_EQ(checks::LastCheckNumber, "1501");
}

// Thirty drafts, cancelled after the first batch: 25 keep their number, date and count,
// and no page prints.
TEST_F(DraftChecks, ACancelKeepsTheGeneratedDraftsNumbered) {
  std::vector<int32_t> all;
  for (int i = 0; i < 30; ++i) all.push_back(draft("Last" + std::string(i < 10 ? "0" : "") + std::to_string(i), "3"));
  run("type \"500\" into ?StartNumber\npress \"Continue\"\npress \"Print Report\"\npress \"OK\"\nwait 1\npress \"Cancel\"\n"
      "expect no window \"Generating Report\"\n");
  EXPECT_TRUE(sink_->pages().empty());
  int numbered = 0;
  for (int32_t p : all) numbered += field(p, rec::CHE_X2) == "2";
  EXPECT_EQ(numbered, 25);
  EXPECT_EQ(field(all[24], rec::CHE_CHECKNUMBER), "524");
  EXPECT_EQ(field(all[25], rec::CHE_CHECKNUMBER), "77");
  EXPECT_EQ(checks::LastCheckNumber, "525");
}

// Another station changes the 26th draft's memo after the run read it: the change stays.
TEST_F(DraftChecks, TheWriteBackKeepsAnotherStationsChange) {
  std::vector<int32_t> all;
  for (int i = 0; i < 26; ++i) all.push_back(draft("Last" + std::string(i < 10 ? "0" : "") + std::to_string(i), "3"));
  run("type \"1\" into ?StartNumber\npress \"Continue\"\npress \"Print Report\"\npress \"OK\"\nwait 1\nwait 1s\n", [&](int line) {
    if (line == 6) {
      EXPECT_EQ(testing_shell::OtherStation("change", rec::CHECKS, all[25], "CHE:CHECKMEMO", "Theirs").finish(), 0);
    }
  });
  EXPECT_EQ(sink_->pages().size(), 26u);
  EXPECT_EQ(field(all[25], rec::CHE_CHECKMEMO), "Theirs");
  EXPECT_EQ(field(all[25], rec::CHE_CHECKNUMBER), "26");
  EXPECT_EQ(field(all[25], rec::CHE_X2), "2");
}

// Another station prints the 26th draft after the run read it: the run leaves it out,
// gives its number to none, and says so.
TEST_F(DraftChecks, ADraftAnotherStationPrintedMeanwhileIsLeftOut) {
  std::vector<int32_t> all;
  for (int i = 0; i < 26; ++i) all.push_back(draft("Last" + std::string(i < 10 ? "0" : "") + std::to_string(i), "3"));
  run("type \"1\" into ?StartNumber\npress \"Continue\"\npress \"Print Report\"\npress \"OK\"\nwait 1\nwait 1s\n"
      "expect message \"Check Printing\" \"1 draft was left out: another station printed it meanwhile.\"\nanswer Ok\n",
      [&](int line) {
        if (line == 6) {
          EXPECT_EQ(testing_shell::OtherStation("change", rec::CHECKS, all[25], "CHE:X2", "2").finish(), 0);
        }
      });
  EXPECT_EQ(sink_->pages().size(), 25u);
  EXPECT_EQ(field(all[25], rec::CHE_CHECKNUMBER), "77");
  EXPECT_EQ(field(all[25], rec::CHE_X2), "2") << "counted down once, by the other station";
  EXPECT_EQ(checks::LastCheckNumber, "26");
}

// Another station holds the file as the draft is written back: the draft printed, the
// message names it, and it stays as it was, to print again.
TEST_F(DraftChecks, AFailedWriteBackIsNamed) {
  const int32_t p = draft("Able", "3");
  std::unique_ptr<testing_shell::OtherStation> holder;
  run("type \"2044\" into ?StartNumber\npress \"Continue\"\npress \"Print Report\"\npress \"OK\"\nwait 1\n"
      "expect message \"Check Printing\"\nanswer Ok\n",
      [&](int line) {
        if (line == 5) {
          holder = std::make_unique<testing_shell::OtherStation>("hold", rec::CHECKS);
          ASSERT_TRUE(holder->ready());
        }
      });
  holder->go();
  EXPECT_EQ(holder->finish(), 0);
  EXPECT_TRUE(said("This draft was printed but could not be saved with its new check number")) << transcript;
  EXPECT_TRUE(said("Able 2044")) << transcript;
  EXPECT_EQ(sink_->pages().size(), 1u);
  EXPECT_EQ(field(p, rec::CHE_X2), "3");
  EXPECT_EQ(field(p, rec::CHE_CHECKNUMBER), "77");
}

class DraftMicr : public MicrOnPaper {};

// The draft page carries the line at the standard's places on the check and on the payee
// copy, with the number the draft was just given.
TEST_F(DraftMicr, TheDraftPageCarriesTheLine) {
  const int32_t p = check("Able", "77", {{"CHE:X2", "2"}});
  int rc = play(std::string("type \"1001\" into ?StartNumber\npress \"Continue\"\n") + kPrint, [&] {
    shell::SetTag_(rec::DraftsTagTable, p, "x");
    checks::VORNA094();
  });
  ASSERT_EQ(rc, 0) << transcript;
  checks::LastCheckNumber.clear();
  const std::string line = *checks::PositionedMicrLine({"C", "1001", "A", "123456789", "445566"});
  constexpr int kDraftCheckEdge = 125 + 10 + 3375;
  measure(sink_->pages(), {{{kDraftCheckEdge, line}, {kPayeeEdge, line}}});
}

}  // namespace
}  // namespace testing_checks

// ---- The register's reprints ------------------------------------------------------------

namespace testing_checks {
namespace {

// Style 1: the draft page 20 further left, with the check's lower left block moved and
// the account holder's phone in its plain picture.
std::vector<Row> reprintStyleOne() {
  auto r = draftPage();
  rowAt(r, 1219, 813).picture = "@s12";
  move(r, 1135, 1781, 1146, 1792);
  move(r, 1135, 1938, 1146, 1948);
  move(r, 1135, 2073, 1146, 2083);
  move(r, 260, 2302, 250, 2313);
  move(r, 750, 2302, 740, 2313);
  move(r, 260, 2469, 250, 2479);
  move(r, 260, 2604, 250, 2615);
  move(r, 1896, 2604, 1885, 2615);
  move(r, 73, 6865, 73, 6854);
  return r;
}

// Style 2: a signature line in place of the disclaimers and the authorization lines.
std::vector<Row> reprintStyleTwo() {
  auto r = draftPage();
  for (auto [x, y] : {std::pair{5156, 2000}, {4969, 2167}, {4969, 2302}, {4969, 2438}, {4969, 2573}, {260, 2469},
                      {260, 2604}, {1896, 2604}})
    drop(r, x, y);
  move(r, 1219, 625, 1219, 635);
  move(r, 5469, 1698, 5719, 1698);
  move(r, 1135, 1781, 1115, 1823);
  move(r, 1135, 1938, 1115, 1979);
  move(r, 1135, 2073, 1115, 2115);
  move(r, 260, 2302, 260, 2417);
  move(r, 750, 2302, 750, 2417);
  rowAt(r, 10, 3375) = {Line, "", "", 104, 3375, 7979, 0, {}};
  move(r, 73, 6865, 94, 6865);
  r.push_back({String, std::string(96, '_'), "", 4594, 2417, 3417, 208, {"Arial", 10}});
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Reprints, CheckPages,
    testing::Values(PageCase{"VORNA089", {250, 125, 8250, 11000}, {-10, 10, 8250, 10427}, reprintStyleOne},
                    PageCase{"VORNA090", {250, 125, 8250, 11000}, {10, 10, 8250, 10427}, reprintStyleTwo}),
    [](const testing::TestParamInfo<PageCase>& i) { return std::string(i.param.procedure); });

class Reprints : public CheckPrints {
 protected:
  // Runs a reprint as the register's style window does, with the register's tags set.
  void reprint(const char* procedure, const std::vector<int32_t>& tagged, const std::string& scenario = kPrint,
               std::function<void(int)> rested = {}) {
    const int rc = play(
        scenario,
        [&] {
          for (int32_t p : tagged) shell::SetTag_(rec::PrintedChecksTagTable, p, "Ann");
          shell::findProcedure(procedure)();
        },
        std::move(rested));
    EXPECT_EQ(rc, 0) << transcript;
  }
  // A check of `last` as the register holds it: printed in November, three drafts left.
  static int32_t printed(const std::string& last, const std::string& number, const std::string& done = "Y") {
    const std::string november = std::to_string(rt::makeDate(11, 2, 2023));
    return check(last, number, {{"CHE:DONE", done}, {"CHE:CHECKDATE", november}});
  }
  // The check's bytes as stored.
  static std::string image(int32_t pointer) {
    const auto f = stored(rec::CHECKS, pointer);
    return std::string(reinterpret_cast<const char*>(f->rec.bytes()), f->rec.size());
  }
  static std::vector<int32_t> numbered(int count, const std::string& done) {
    std::vector<int32_t> all;
    for (int i = 0; i < count; ++i)
      all.push_back(printed("Last" + std::string(i < 10 ? "0" : "") + std::to_string(i), "1", done));
    return all;
  }
};

struct ReprintCase {
  const char* procedure;
  int left;             // the page's left edge: the report's area and the band
  const char* leftNow;  // the drafts left of the check never marked printed, afterwards
};

class ReprintStyles : public Reprints, public testing::WithParamInterface<ReprintCase> {};

// A printed check is reprinted as stored and not written; a check tagged through the
// search that was never marked printed is marked now, and in style 1 counted down.
TEST_P(ReprintStyles, PrintAsStoredAndMarkOnlyTheUnprinted) {
  const ReprintCase& c = GetParam();
  const int32_t done = printed("Baker", "1042"), fresh = printed("Able", "1043", ""), left = printed("Cole", "1044");
  const std::string before = image(done);
  reprint(c.procedure, {done, fresh});
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 2u);
  // In last-name order, each with its own number, date and MICR line.
  const int numberX = c.left + 7000, numberY = 125 + 10 + 323, dateX = c.left + 7000, dateY = 125 + 10 + 813;
  EXPECT_EQ(reports_test::textsAt(pages[0], numberX, numberY), std::vector<std::string>{"1043"});
  EXPECT_EQ(reports_test::textsAt(pages[1], numberX, numberY), std::vector<std::string>{"1042"});
  for (const auto& page : pages) {
    const auto* date = page.findText("11/02/23");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->y, dateY);
    EXPECT_GE(date->x, dateX) << "right-aligned in its place";
  }
  const std::string micr = *checks::PositionedMicrLine({"C", "1042", "A", "123456789", "445566"});
  int lines = 0;
  for (const auto* t : pages[1].texts()) lines += t->text == micr;
  EXPECT_EQ(lines, 2) << "on the check and on the payee copy";
  EXPECT_EQ(image(done), before) << "a printed check is not written";
  EXPECT_EQ(field(fresh, rec::CHE_DONE), "Y");
  EXPECT_EQ(field(fresh, rec::CHE_X2), c.leftNow);
  EXPECT_EQ(field(fresh, rec::CHE_CHECKNUMBER), "1043");
  EXPECT_EQ(field(fresh, rec::CHE_CHECKDATE), std::to_string(rt::makeDate(11, 2, 2023)));
  EXPECT_EQ(field(left, rec::CHE_X2), "3") << "untagged";
}

INSTANTIATE_TEST_SUITE_P(Styles, ReprintStyles,
                         testing::Values(ReprintCase{"VORNA089", 250 - 10, "2"}, ReprintCase{"VORNA090", 250 + 10, "3"}),
                         [](const testing::TestParamInfo<ReprintCase>& i) { return std::string(i.param.procedure); });

// Nothing tagged in the register's table: no page, no preview, no message.
TEST_F(Reprints, NothingTaggedGivesNoPage) {
  const int32_t p = printed("Able", "1001");
  for (const char* procedure : {"VORNA089", "VORNA090"}) {
    SCOPED_TRACE(procedure);
    reprint(procedure, {}, "press \"View Report\"\npress \"OK\"\n");
    EXPECT_FALSE(said("Report Preview")) << transcript;
    EXPECT_FALSE(said("message")) << transcript;
  }
  play("", [&] { shell::SetTag_(rec::UnprintedChecksTagTable, p, "x"); });
  reprint("VORNA089", {}, kNothingToPrint);
  EXPECT_TRUE(sink_->pages().empty()) << "the posting list's tags are not the register's";
}

// The progress counts the checks read against the checks there are to read, not a fixed
// figure: the tagged checks alone are read, and the first batch reads 26 of fifty.
TEST_F(Reprints, TheProgressCountsTheChecksRead) {
  std::vector<int32_t> all = numbered(60, "Y");
  reprint("VORNA089", std::vector<int32_t>(all.begin() + 10, all.end()),
          "press \"Print Report\"\npress \"OK\"\nwait 1\nexpect shown \" 52% Completed\"\nwait 1s\n");
  EXPECT_EQ(sink_->pages().size(), 50u);
}

// Another station changes the memo of the 26th check after the run read it: the change
// survives the check's write-back.
TEST_F(Reprints, TheWriteBackKeepsAnotherStationsChange) {
  std::vector<int32_t> all = numbered(26, "");
  reprint("VORNA089", all, "press \"Print Report\"\npress \"OK\"\nwait 1\nwait 1\n", [&](int line) {
    if (line == 4) {
      EXPECT_EQ(testing_shell::OtherStation("change", rec::CHECKS, all[25], "CHE:CHECKMEMO", "Theirs").finish(), 0);
    }
  });
  EXPECT_EQ(sink_->pages().size(), 26u);
  EXPECT_EQ(field(all[25], rec::CHE_CHECKMEMO), "Theirs");
  EXPECT_EQ(field(all[25], rec::CHE_DONE), "Y");
  EXPECT_EQ(field(all[25], rec::CHE_X2), "2");
}

// Another station holds the file while the check is to be marked: it is not printed, it
// is named, and it stays as it was. A printed check beside it needs no mark: it is
// reprinted and not named.
TEST_F(Reprints, AFailedWriteBackIsNamed) {
  const int32_t p = printed("Able", "2044", ""), done = printed("Baker", "2045");
  std::unique_ptr<testing_shell::OtherStation> holder;
  reprint("VORNA089", {p, done}, "press \"Print Report\"\npress \"OK\"\nwait 1\nexpect message \"Check Printing\"\nanswer Ok\n",
          [&](int line) {
            if (line == 3) {
              holder = std::make_unique<testing_shell::OtherStation>("hold", rec::CHECKS);
              ASSERT_TRUE(holder->ready());
            }
          });
  holder->go();
  EXPECT_EQ(holder->finish(), 0);
  EXPECT_TRUE(said("This check was not printed: it could not be marked as printed, so it is still to be printed:"))
      << transcript;
  EXPECT_TRUE(said("Able 2044")) << transcript;
  EXPECT_FALSE(said("Baker 2045")) << transcript;
  EXPECT_EQ(sink_->pages().size(), 1u);
  EXPECT_EQ(field(p, rec::CHE_DONE), "");
  EXPECT_EQ(field(p, rec::CHE_X2), "3");
}

// The client copy shows the address of the payee named on the check.
TEST_F(Reprints, TheClientCopyShowsTheChecksPayee) {
  addPayee({{"PAY:PAYTO", "Acme Supply"}, {"PAY:ADDRESS", "1 Main St"}, {"PAY:CITYSTATEZIP", "Springfield, IL 62701"}});
  addPayee({{"PAY:PAYTO", "Bolt Works"}, {"PAY:ADDRESS", "2 Mill Ln"}, {"PAY:CITYSTATEZIP", "Peoria, IL 61602"}});
  const int32_t p = check("Able", "1", {{"CHE:DONE", "Y"}, {"CHE:PAYTO", "Bolt Works"}});
  reprint("VORNA090", {p});
  const auto pages = sink_->pages();
  ASSERT_EQ(pages.size(), 1u);
  const int x = 250 + 10 + 635;
  EXPECT_EQ(reports_test::textsAt(pages[0], x, 125 + 10 + 4010), std::vector<std::string>{"2 Mill Ln"});
  EXPECT_EQ(reports_test::textsAt(pages[0], x, 125 + 10 + 4198), std::vector<std::string>{"Peoria, IL 61602"});
}

class ReprintMicr : public MicrOnPaper {};

// Both reprint pages carry the line at the standard's places on the check and on the
// payee copy, with the clear band under the check free.
TEST_F(ReprintMicr, BothStylesCarryTheLine) {
  const int32_t p = check("Able", "1001", {{"CHE:DONE", "Y"}});
  const std::string line = *checks::PositionedMicrLine({"C", "1001", "A", "123456789", "445566"});
  constexpr int kReprintCheckEdge = 125 + 10 + 3375;
  for (const char* procedure : {"VORNA089", "VORNA090"}) {
    SCOPED_TRACE(procedure);
    freshSink();
    const int rc = play(kPrint, [&] {
      shell::SetTag_(rec::PrintedChecksTagTable, p, "Ann");
      shell::findProcedure(procedure)();
    });
    ASSERT_EQ(rc, 0) << transcript;
    measure(sink_->pages(), {{{kReprintCheckEdge, line}, {kPayeeEdge, line}}});
  }
}

}  // namespace
}  // namespace testing_checks
