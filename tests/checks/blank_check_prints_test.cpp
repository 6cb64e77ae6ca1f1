// The blank checks printed on blank paper: the three pages against their tables, the
// checks each page holds and in what order, the texts built for each check, the picture
// in its square, what a cancel or an empty stock leaves, the account too long for the
// MICR line, the MICR line measured on paper, and that no run writes to the stock.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "checks/check_lines.h"
#include "runtime/image/image.h"
#include "runtime/report/definition.h"
#include "runtime/report/layout.h"
#include "runtime/report/render.h"
#include "runtime/value/text.h"
#include "shell/procedures.h"
#include "tests/checks/checks_fixture.h"
#include "tests/checks/micr_geometry.h"
#include "tests/report/pictures.h"
#include "tests/reports/keeping_sink.h"

namespace testing_checks {
namespace {

namespace fs = std::filesystem;
using rt::report::Box;
using rt::report::ControlKind;
using rt::report::Page;

// ---- The pages as defined -------------------------------------------------------------

struct Control {
  ControlKind kind;
  std::string what;  // the text, or the bound name
  std::string picture;
  int x, y, w, h;    // w and h 0: sized to the text; a line's h is 0
  int size = 10;     // points
  bool bold = false;
  const char* face = "Arial";
};

const std::string kDate = "Date" + std::string(10, '_'), kAmount = "$" + std::string(19, '_');
const std::string kPayee(77, '_'), kWords(95, '_'), kMemo(41, '_'), kSignature(55, '_');

// The check, the same on the three pages but for the picture and the bottom line.
std::vector<Control> theCheck(bool threeUp) {
  return {
      {Line, "", "", 42, 188, 7938, 0},
      {Field, "CHE1:CHECKNAME", "@S30", 1219, 302, 3313, 188, 12, true},
      {Field, "CHE1:CHECKNUMBER", "@S10", 7000, 323, 0, 0, 12},
      threeUp ? Control{Image, "CHE1:PHOTOGRAPH", "", 573, 344, 500, 500} : Control{Image, "CHE1:PHOTOGRAPH", "", 594, 333, 500, 500},
      {Field, "CHE1:ADDRESS", "@s30", 1219, 479, 2625, 146},
      {Field, "CityStateZipLine", "@s30", 1219, 635, 0, 0},
      {Field, "CHE1:BANKNAME", "@S30", 4792, 302, 1906, 125, 8, true},
      {Field, "CHE1:BANKADDRESS", "@S30", 4792, 417, 1896, 156, 8},
      {Field, "CHE1:BANKCITYSTATEZIP", "@S30", 4792, 531, 1906, 156, 8},
      {Field, "CHE1:FEDNUMBER1", "@S15", 4792, 667, 1010, 146, 8},
      {Field, "CHE1:FEDNUMBER2", "@S15", 4802, 802, 1021, 146, 8},
      {String, kDate, "", 6406, 823, 1042, 208},
      {String, "Pay To The", "", 292, 1031, 750, 156},
      {String, "Order Of", "", 292, 1188, 573, 167},
      {String, kPayee, "", 896, 1354, 5594, 208},
      {String, kAmount, "", 6604, 1354, 948, 208},
      {String, kWords, "", 271, 1677, 6854, 208},
      {String, "Dollars", "", 7125, 1677, 0, 0},
      {Field, "CHE1:FUNDS", "@s30", 5396, 1938, 0, 0, 8},
      {String, "Memo", "", 177, 2479, 406, 208},
      {String, kMemo, "", 646, 2521, 3156, 208},
      {String, kSignature, "", 4646, 2521, 3094, 208},
      // Lifted from 3000 so that the characters' bottoms stand 3/16 in above the edge.
      {Field, "MicrLine", "@s70", 1427, 2958, 8000, 271, 18, false, "MICR 012 BT"},
      threeUp ? Control{Line, "", "", 21, 3375, 7979, 0} : Control{Line, "", "", 10, 3375, 7979, 0},
  };
}

const std::vector<Control> kStub = {
    {String, kDate, "", 5625, 3740, 1042, 208},
    {Field, "CHE1:CHECKNUMBER", "@S10", 6833, 3760, 0, 0, 12},
    {String, "Pay To The", "", 719, 4135, 750, 156},
    {String, kAmount, "", 7063, 4260, 948, 208},
    {String, kPayee, "", 1417, 4271, 5594, 208},
    {String, "Order Of", "", 708, 4302, 573, 167},
    {String, kMemo, "", 1156, 4781, 3156, 208},
    {String, "Memo", "", 740, 4823, 406, 208},
};

struct BlankPageCase {
  const char* procedure;
  int bandHeight;
  bool threeUp, stub;
};

const BlankPageCase kPages[] = {{"VORNA079", 3510, true, false}, {"VORNA119", 10948, false, true}, {"VORNA166", 10948, false, false}};

TEST(BlankCheckPages, HoldEveryControlOfTheirTables) {
  for (const BlankPageCase& c : kPages) {
    SCOPED_TRACE(c.procedure);
    const auto def = rt::report::findReportDefinition(ZANDREL_TESTS_DIR "/../windows", c.procedure, "P1$REPORT");
    EXPECT_EQ(def->area, (rt::report::Rect{250, 125, 8250, 11000}));
    EXPECT_EQ(def->header.at, (rt::report::Rect{1000, 1000, 6000, 52}));
    EXPECT_EQ(def->footer.at, (rt::report::Rect{1000, 9000, 6000, 52}));
    EXPECT_EQ(def->form.at, (rt::report::Rect{1000, 1000, 6000, 9000}));
    EXPECT_TRUE(def->header.empty() && def->footer.empty() && def->form.empty());
    ASSERT_EQ(def->details.size(), 1u);
    EXPECT_EQ(def->details[0].at, (rt::report::Rect{0, 0, 8250, c.bandHeight}));
    std::vector<Control> want = theCheck(c.threeUp);
    const size_t checkControls = want.size();
    if (c.stub) want.insert(want.end(), kStub.begin(), kStub.end());
    const auto& controls = def->details[0].controls;
    ASSERT_EQ(controls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const rt::report::ControlDef& got = controls[i];
      const Control& w = want[i];
      SCOPED_TRACE(std::to_string(i) + ": " + w.what + " at " + std::to_string(w.x) + ", " + std::to_string(w.y));
      EXPECT_EQ(got.kind, w.kind);
      EXPECT_EQ(w.kind == String ? got.text : got.use, w.what);
      EXPECT_EQ(got.picture, w.picture);
      EXPECT_EQ(got.at, (rt::report::Rect{w.x, w.y, w.w, w.h}));
      EXPECT_EQ(got.micr, w.what == "MicrLine");
      EXPECT_EQ(got.transparent, i >= checkControls) << "the stub alone lets what lies beneath show";
      EXPECT_FALSE(got.stretched);
      if (w.kind != String && w.kind != Field) continue;
      EXPECT_EQ(rt::report::runFont(got.font, def->font), (rt::report::RunFont{w.face, w.size, w.bold, false, false}));
    }
  }
}

// ---- Runs over the stock --------------------------------------------------------------

using reports_test::kPrint;

// A picture as the blank-check form stores it: the left half red, the right half blue.
std::string photo(int width, int height) {
  return *rt::image::toStored(pictures::written(pictures::halves(width, height), "png"));
}

struct Blank {
  std::string first, number = "1001";
  std::string transit = "123456789", account = "445566", city = "Springfield";
  std::string picture;
};

class BlankPrints : public ChecksPrintTest {
 protected:
  static void add(const std::vector<Blank>& blanks) {
    rt::DataFile f(rec::BLANK);
    ASSERT_TRUE(f.create() && f.open() && f.stream());
    for (const Blank& b : blanks) {
      f.rec.clear();
      f.rec.setString(rec::CHE1_FIRSTNAME, b.first);
      f.rec.setString(rec::CHE1_LASTNAME, "Holder");
      f.rec.setString(rec::CHE1_CHECKNAME, b.first + " Holder");
      f.rec.setString(rec::CHE1_CHECKNUMBER, b.number);
      f.rec.setString(rec::CHE1_CKSIGN, "C");
      f.rec.setString(rec::CHE1_ANSIGN, "A");
      f.rec.setString(rec::CHE1_TRANSIT, b.transit);
      f.rec.setString(rec::CHE1_ACCOUNTNUMBER, b.account);
      f.rec.setString(rec::CHE1_ADDRESS, "1 Main St");
      f.rec.setString(rec::CHE1_CITY, b.city);
      f.rec.setString(rec::CHE1_STATE, "IL");
      f.rec.setString(rec::CHE1_ZIP, "62701");
      f.rec.setString(rec::CHE1_BANKNAME, "First Bank");
      f.rec.setString(rec::CHE1_FUNDS, "Payable In U.S. Funds");
      f.rec.setBlob(rec::CHE1_PHOTOGRAPH, b.picture);
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(f.flush());
  }
  // Every stored byte of the stock, record after record in file order.
  static std::string stock() {
    std::string all;
    rt::DataFile f(rec::BLANK);
    if (!f.open()) return all;
    f.setFileOrder();
    while (f.next())
      all += std::string(reinterpret_cast<const char*>(f.rec.bytes()), f.rec.size()) + f.rec.blob(rec::CHE1_PHOTOGRAPH);
    return all;
  }

  // Runs a print as the blank check list does; its response. No run writes to the stock.
  int32_t print(const char* procedure, const std::string& scenario) {
    const std::string before = stock();
    int32_t response = 0;
    const int rc = play(scenario, [&] {
      shell::findProcedure(procedure)();
      response = rt::ProcedureResponse;
    });
    EXPECT_EQ(rc, 0) << transcript;
    EXPECT_EQ(stock(), before) << "the stock is never written";
    return response;
  }

  std::vector<Page> pages() const { return sink_->pages(); }
};

// Where a check's texts stand on the paper: the band's place in the area at 250, 125.
constexpr int kLeft = 250, kTop = 125, kThreeUpBand = 3510;

// The check names on a page, top to bottom.
std::vector<std::string> namesOn(const Page& page) {
  std::vector<std::string> names;
  for (const std::string& t : reports_test::textsAt(page, kLeft + 1219, 0, true))
    if (t.size() > 7 && t.substr(t.size() - 7) == " Holder") names.push_back(t);
  return names;
}
std::string textAt(const Page& page, int x, int y) {
  const auto texts = reports_test::textsAt(page, x, y);
  return texts.empty() ? "(none)" : texts.front();
}

TEST_F(BlankPrints, FourChecksThreeUpMakePagesOfThreeAndOneInFirstNameOrder) {
  add({{"delta"}, {"Bravo"}, {"alpha"}, {"Charlie"}});
  EXPECT_EQ(print("VORNA079", kPrint), rt::ResponseCompleted);
  const auto p = pages();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(namesOn(p[0]), (std::vector<std::string>{"alpha Holder", "Bravo Holder", "Charlie Holder"}));
  EXPECT_EQ(namesOn(p[1]), (std::vector<std::string>{"delta Holder"}));
  const auto* second = p[0].findText("Bravo Holder");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->y, kTop + kThreeUpBand + 302);
}

// The bar counts to 500 whatever the stock holds, and the run goes on past it.
TEST_F(BlankPrints, SixHundredChecksThreeUpPrintEveryOne) {
  std::vector<Blank> blanks;
  for (int i = 0; i < 600; ++i) blanks.push_back({"N" + std::to_string(1000 + i)});
  add(blanks);
  EXPECT_EQ(print("VORNA079", "press \"Print Report\"\npress \"OK\"\nwait 5s\n"), rt::ResponseCompleted);
  EXPECT_EQ(pages().size(), 200u);
  EXPECT_EQ(namesOn(pages().back()).back(), "N1599 Holder");
  EXPECT_TRUE(said("\"  5% Completed\"")) << "25 of 500, not of the 600 the stock holds";
  const size_t at95 = transcript.find("\" 95% Completed\""), at100 = transcript.find("\"100% Completed\"");
  ASSERT_NE(at95, std::string::npos) << transcript;
  ASSERT_NE(at100, std::string::npos) << transcript;
  EXPECT_LT(at95, at100);
  const std::string full = "\"100% Completed\"";
  EXPECT_EQ(transcript.find("% Completed\"", at100 + full.size()), std::string::npos)
      << "after 500 checks the bar stays full" << transcript;
}

// One to a page, the bar counts to the number of checks the stock holds.
TEST_F(BlankPrints, OneUpTheBarFollowsTheStock) {
  std::vector<Blank> blanks;
  for (int i = 0; i < 30; ++i) blanks.push_back({"N" + std::to_string(100 + i)});
  add(blanks);
  EXPECT_EQ(print("VORNA119", kPrint), rt::ResponseCompleted);
  EXPECT_EQ(pages().size(), 30u);
  EXPECT_TRUE(said("\" 83% Completed\"")) << "25 of 30" << transcript;
}

// One check to a page; only the register stub page has the stub, and its controls paint
// no background over what lies beneath.
TEST_F(BlankPrints, OneUpPagesHoldOneCheckEachTheStubOnlyWithTheRegister) {
  add({{"Bravo", "1002"}, {"Alpha", "1001"}});
  const struct {
    const char* procedure;
    bool stub;
  } cases[] = {{"VORNA119", true}, {"VORNA166", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.procedure);
    freshSink();
    EXPECT_EQ(print(c.procedure, kPrint), rt::ResponseCompleted);
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(namesOn(p[0]), (std::vector<std::string>{"Alpha Holder"}));
    EXPECT_EQ(namesOn(p[1]), (std::vector<std::string>{"Bravo Holder"}));
    EXPECT_EQ(textAt(p[0], kLeft + 6833, kTop + 3760), c.stub ? "1001" : "(none)");
    EXPECT_EQ(reports_test::textsAt(p[0], kLeft + 740, kTop + 4823).size(), c.stub ? 1u : 0u) << "the stub's Memo";
    int below = 0, painted = 0;
    for (const auto& item : p[0].items) {
      if (const auto* t = std::get_if<rt::report::TextRun>(&item)) below += t->y > kTop + 3375;
      if (const auto* b = std::get_if<rt::report::BoxItem>(&item)) painted += b->at.y > kTop + 3375;
    }
    EXPECT_EQ(below, c.stub ? 8 : 0);
    EXPECT_EQ(painted, 0);
  }
}

// The texts built for each check: the MICR line as the bank reads it and the city line.
TEST_F(BlankPrints, EachCheckCarriesItsOwnLines) {
  const struct {
    Blank blank;
    const char* micrStart;
    const char* city;
  } cases[] = {
      {{"A", "1001"}, "C1001C A123456789A", "Springfield, IL 62701"},
      {{"B", "0"}, "C0C A123456789A", "Springfield, IL 62701"},
      {{"C", ""}, "CC A123456789A", "Springfield, IL 62701"},
      {{"D", "7", "123456"}, "C7C A123456   A", "Springfield, IL 62701"},
      {{"E", "8", "123456789", "445566", ""}, "C8C A123456789A", ", IL 62701"},
  };
  std::vector<Blank> blanks;
  for (const auto& c : cases) blanks.push_back(c.blank);
  add(blanks);
  EXPECT_EQ(print("VORNA166", kPrint), rt::ResponseCompleted);
  const auto p = pages();
  ASSERT_EQ(p.size(), std::size(cases));
  for (size_t i = 0; i < p.size(); ++i) {
    SCOPED_TRACE(cases[i].blank.first);
    EXPECT_EQ(textAt(p[i], kLeft + 1219, kTop + 635), cases[i].city);
    std::string micr = "(none)";
    for (const auto* t : p[i].texts())
      if (t->font.face == "MICR 012 BT") micr = t->text;
    EXPECT_EQ(micr.rfind(cases[i].micrStart, 0), 0u) << '"' << micr << '"';
    const std::string_view end = rt::trim(micr);
    EXPECT_TRUE(end.size() > 7 && end.substr(end.size() - 7) == "445566C") << '"' << micr << '"';
  }
}

std::vector<const rt::report::ImageItem*> images(const Page& page) {
  std::vector<const rt::report::ImageItem*> out;
  for (const auto& item : page.items)
    if (const auto* i = std::get_if<rt::report::ImageItem>(&item)) out.push_back(i);
  return out;
}

// The ink a page's square holds, in thousandths from the square's corner, drawn at 200 dpi.
Box inkIn(const Page& page, const Box& square) {
  const QImage drawn = rt::report::renderPage(page, 200).convertToFormat(QImage::Format_RGB32);
  const double k = 200 / 1000.0;
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  for (int y = int(square.y * k); y < int(square.bottom() * k); ++y)
    for (int x = int(square.x * k); x < int(square.right() * k); ++x)
      if (qGray(drawn.pixel(x, y)) < 200)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return {};
  return {int(left / k) - square.x, int(top / k) - square.y, int((right - left + 1) / k), int((bottom - top + 1) / k)};
}

// The picture fills the half-inch square with its own proportions, centred; without a
// picture the square stays empty.
TEST_F(BlankPrints, ThePictureKeepsItsProportionsInTheSquare) {
  add({{"A", "1", "123456789", "445566", "X", photo(2000, 500)}, {"B", "2", "123456789", "445566", "X", ""},
       {"C", "3", "123456789", "445566", "X", photo(120, 120)}});
  EXPECT_EQ(print("VORNA079", kPrint), rt::ResponseCompleted);
  const auto p = pages();
  ASSERT_EQ(p.size(), 1u);
  const auto pictures = images(p[0]);
  ASSERT_EQ(pictures.size(), 2u) << "none for the check without a picture";
  const Box first{kLeft + 573, kTop + 344, 500, 500}, third{first.x, first.y + 2 * kThreeUpBand, 500, 500};
  EXPECT_EQ(pictures[0]->at, first);
  EXPECT_EQ(pictures[1]->at, third) << "a small picture is drawn in the same square";
  EXPECT_FALSE(pictures[0]->stretched);
  const Box wide = inkIn(p[0], first);
  EXPECT_NEAR(wide.w, 500, 10);
  EXPECT_NEAR(wide.h, 125, 10);
  EXPECT_NEAR(wide.y, 187, 10) << "centred in the square";
  EXPECT_EQ(inkIn(p[0], {first.x, first.y + kThreeUpBand, 500, 500}), Box{}) << "the empty square";
  EXPECT_NEAR(inkIn(p[0], third).w, 500, 10);
}

TEST_F(BlankPrints, CancelAtTheDestinationOrAnEmptyStockPrintsNothing) {
  for (const char* procedure : {"VORNA079", "VORNA119", "VORNA166"}) {
    SCOPED_TRACE(procedure);
    EXPECT_EQ(print(procedure, "press \"Print Report\"\npress \"OK\"\n"), rt::ResponseCancelled);
    EXPECT_FALSE(said("Report Preview")) << transcript;
  }
  add({{"Alpha"}});
  for (const char* procedure : {"VORNA079", "VORNA119", "VORNA166"}) {
    SCOPED_TRACE(procedure);
    EXPECT_EQ(print(procedure, "press \"Cancel\"\n"), rt::ResponseCancelled);
    EXPECT_FALSE(said("Generating Report")) << transcript;
  }
  EXPECT_TRUE(pages().empty());
}

// An account number longer than the on-us field holds would run into the transit field:
// that check is left out and named.
TEST_F(BlankPrints, AnAccountTooLongForTheOnUsFieldIsNotPrinted) {
  add({{"Able", "1", "123456789", "123456789012345678"}, {"Baker", "2", "123456789", "1234567890123456789"}});
  EXPECT_EQ(print("VORNA166", "press \"Print Report\"\npress \"OK\"\nwait 1s\nexpect message \"Check Printing\"\nanswer Ok\n"),
            rt::ResponseCompleted);
  EXPECT_TRUE(said("Holder 2")) << transcript;
  ASSERT_EQ(pages().size(), 1u);
  EXPECT_EQ(namesOn(pages()[0]), (std::vector<std::string>{"Able Holder"}));
}

// The MICR line at the standard's places with the clear band free of other ink, on each
// kind of page, every check of a three-up page, drawn and read back from a PDF file.
TEST_F(BlankPrints, TheMicrLineStandsAtTheStandardsPlaces) {
  add({{"Able", "1001", "123456789", "445566", "X", photo(500, 500)},
       {"Baker", "1234567890", "987654321", "123456789012345678"},
       {"Charlie", "", "123456", "9", "X", photo(2000, 500)}});
  const auto line = [](const char* number, const char* transit, const char* account) {
    return *checks::PositionedMicrLine({"C", number, "A", transit, account});
  };
  const std::string able = line("1001", "123456789", "445566"), baker = line("1234567890", "987654321", "123456789012345678"),
                    charlie = line("", "123456", "9");
  const int edge = kTop + 3375;
  const struct {
    const char* procedure;
    std::vector<std::vector<CheckStrip>> strips;
  } cases[] = {
      {"VORNA079", {{{edge, able}, {edge + kThreeUpBand, baker}, {edge + 2 * kThreeUpBand, charlie}}}},
      {"VORNA119", {{{edge, able}}, {{edge, baker}}, {{edge, charlie}}}},
      {"VORNA166", {{{edge, able}}, {{edge, baker}}, {{edge, charlie}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.procedure);
    freshSink();
    EXPECT_EQ(print(c.procedure, kPrint), rt::ResponseCompleted);
    expectMicrOnPaper(pages(), c.strips, (folder_ / (std::string(c.procedure) + ".pdf")).string());
  }
}

}  // namespace
}  // namespace testing_checks
