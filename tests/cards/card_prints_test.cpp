// The card prints on their display lists: the sheet grids of the cards and the labels, each
// style's elements at their places, the picture in its half-inch square, and the order of
// the cards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "runtime/image/image.h"
#include "runtime/report/printing.h"
#include "shell/procedures.h"
#include "shell/records/cards.h"
#include "tests/cards/cards_fixture.h"
#include "tests/reports/keeping_sink.h"
#include "tests/report/pictures.h"

namespace {

using testing_cards::addRecords;
using testing_cards::photo;
using reports_test::KeepingSink;
using reports_test::kPrint;
using reports_test::where;
using rt::report::Page;

struct Card {
  std::string business, name;
  std::string picture;  // stored bytes; "" none
};

void addCards(const std::vector<Card>& cards) {
  std::vector<std::function<void(rt::Record&)>> fills;
  for (const Card& c : cards)
    fills.push_back([c](rt::Record& r) {
      r.setString(rec::CAR_BUSINESSNAME, c.business);
      r.setString(rec::CAR_NAME, c.name);
      r.setString(rec::CAR_TITLE, "Title " + c.name);
      r.setString(rec::CAR_ADDRESS, "Address " + c.name);
      r.setString(rec::CAR_CITYSTATEZIP, "City " + c.name);
      r.setString(rec::CAR_PHONE, "555-0100");
      r.setString(rec::CAR_FAX, "555-0101");
      r.setBlob(rec::CAR_PHOTOGRAPH, c.picture);
    });
  addRecords(rec::CARDS, fills);
}

// Cards "Business 01" ... in business-name order, named "Name 01" ...
std::vector<Card> numbered(int count) {
  std::vector<Card> cards;
  for (int i = count; i >= 1; --i) {  // added in the reverse of their order
    char n[12];
    std::snprintf(n, sizeof n, "%02d", i);
    cards.push_back({std::string("Business ") + n, std::string("Name ") + n, ""});
  }
  return cards;
}

class CardPrints : public testing_cards::CardsTest {
 protected:
  void SetUp() override {
    CardsTest::SetUp();
    sink_ = std::make_shared<KeepingSink>();
    rt::report::setPageSink(sink_);
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    CardsTest::TearDown();
  }
  // Runs the print straight to the printer (waiting for its batches); its pages.
  std::vector<Page> print(const char* procedure, const char* scenario = kPrint) {
    EXPECT_EQ(play(scenario,
                   [&] {
                     rt::ProcedureRequest = 0;
                     shell::findProcedure(procedure)();
                   }),
              0)
        << transcript;
    return sink_->pages();
  }
  std::shared_ptr<KeepingSink> sink_;
};

std::vector<const rt::report::ImageItem*> images(const Page& page) {
  std::vector<const rt::report::ImageItem*> out;
  for (const auto& item : page.items)
    if (const auto* i = std::get_if<rt::report::ImageItem>(&item)) out.push_back(i);
  return out;
}

// Eleven cards: ten on the first sheet, two across and five down in business-name order,
// the eleventh at the top left of the second; with or without a minimum height.
TEST_F(CardPrints, ElevenCardsFillASheetAndStartTheNext) {
  struct Style {
    const char* procedure;
    int nameX, nameY;
  };
  for (const Style& s : {Style{"VORNA113", 177, 677}, Style{"VORNA109", 354, 760}}) {
    SCOPED_TRACE(s.procedure);
    TearDown();
    SetUp();
    addCards(numbered(11));
    const auto pages = print(s.procedure);
    ASSERT_EQ(pages.size(), 2u);
    for (int k = 0; k < 10; ++k) {
      char name[12];
      std::snprintf(name, sizeof name, "%02d", k + 1);
      EXPECT_EQ(where(pages[0], std::string("Name ") + name),
                std::pair(750 + 3500 * (k % 2) + s.nameX, 500 + 2000 * (k / 2) + s.nameY))
          << name;
    }
    EXPECT_EQ(where(pages[1], "Name 11"), std::pair(750 + s.nameX, 500 + s.nameY));
    EXPECT_EQ(where(pages[1], "Name 10"), std::pair(-1, -1));
  }
}

// Each style's elements at the places of its layout, and its picture as a 500 x 500
// square at the picture's place, whatever the picture's own size.
TEST_F(CardPrints, EveryStylePlacesItsElements) {
  struct Style {
    const char* procedure;
    int bandX;                   // the band's own offset
    int nameX, nameY, titleY;    // titleY 0: the style prints no title
    int addressX, addressY;
    int pictureX, pictureY;
  };
  const Style styles[] = {
      {"VORNA109", 0, 354, 760, 0, 354, 917, 2490, 1479},   {"VORNA112", 0, 833, 625, 792, 833, 958, 219, 688},
      {"VORNA113", 0, 177, 677, 802, 177, 969, 219, 1375},  {"VORNA115", 10, 552, 594, 719, 552, 885, 2531, 1323},
      {"VORNA116", 0, 135, 667, 792, 135, 958, 2948, 135},  {"VORNA117", 0, 177, 667, 792, 177, 958, 2802, 677},
      {"VORNA118", 0, 542, 667, 792, 542, 958, 42, 135},
  };
  for (const Style& s : styles) {
    SCOPED_TRACE(s.procedure);
    TearDown();
    SetUp();
    addCards({{"Acme", "Jo Bloggs", photo(1200, 600)}});
    const auto pages = print(s.procedure);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    const int x = 750 + s.bandX, y = 500;
    EXPECT_EQ(where(p, "Jo Bloggs"), std::pair(x + s.nameX, y + s.nameY));
    EXPECT_EQ(where(p, "Address Jo Bloggs"), std::pair(x + s.addressX, y + s.addressY));
    if (s.titleY) EXPECT_EQ(where(p, "Title Jo Bloggs").second, y + s.titleY);
    else EXPECT_FALSE(p.findText("Title Jo Bloggs"));
    EXPECT_TRUE(p.findText("Voice") && p.findText("Fax") && p.findText("555-0100") && p.findText("Acme"));
    const auto pictures = images(p);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->at, (rt::report::Box{x + s.pictureX, y + s.pictureY, 500, 500}));
    EXPECT_FALSE(pictures[0]->stretched);
  }
}

// A card without a picture after one with shows none; business names equal but for case
// print side by side, in the key's order of equal values.
TEST_F(CardPrints, PicturesBelongToTheirCardsAndEqualNamesStandTogether) {
  addCards({{"ACME", "Added First", photo(40, 40)}, {"Zeta", "Last", photo(40, 40)}, {"acme", "Added Second", ""}});
  const auto pages = print("VORNA113");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(where(pages[0], "Added First"), std::pair(750 + 177, 500 + 677));
  EXPECT_EQ(where(pages[0], "Added Second"), std::pair(750 + 3500 + 177, 500 + 677));
  EXPECT_EQ(where(pages[0], "Last"), std::pair(750 + 177, 500 + 2000 + 677));
  std::vector<rt::report::Box> at;
  for (const auto* i : images(pages[0])) at.push_back(i->at);
  EXPECT_EQ(at, (std::vector<rt::report::Box>{{750 + 219, 500 + 1375, 500, 500},
                                              {750 + 219, 500 + 2000 + 1375, 500, 500}}));
}

// Thirty-one labels: thirty on a sheet, three across and ten down, the last row ending at
// the area's bottom; the thirty-first on the next sheet.
TEST_F(CardPrints, ThirtyOneLabelsGiveASheetAndOne) {
  std::vector<Card> cards;
  for (const Card& c : numbered(31)) cards.push_back(c);
  addCards(cards);
  const auto pages = print("VORNA114");
  ASSERT_EQ(pages.size(), 2u);
  for (int k = 0; k < 30; ++k) {
    char name[12];
    std::snprintf(name, sizeof name, "%02d", k + 1);
    EXPECT_EQ(where(pages[0], std::string("Name ") + name),
              std::pair(250 + 10 + 2625 * (k % 3) + 42, 500 + 1000 * (k / 3) + 292))
        << name;
  }
  EXPECT_EQ(where(pages[1], "Business 31"), std::pair(250 + 10 + 42, 500 + 135));
  EXPECT_TRUE(images(pages[0]).empty());
}

TEST_F(CardPrints, NoCardGivesNoPage) {
  EXPECT_TRUE(print("VORNA113", "press \"Print Report\"\npress \"OK\"\n").empty());
}

// A sheet of each print rendered to PNG and PDF, to look at with ZR_KEEP_RENDERS=folder.
TEST_F(CardPrints, RendersToPngAndPdf) {
  const char* keep = std::getenv("ZR_KEEP_RENDERS");
  const std::filesystem::path out = keep ? std::filesystem::path(keep) : folder_ / "out";
  std::filesystem::create_directories(out);
  rt::report::setPageSink(std::make_shared<rt::report::FolderSink>(out.string()));
  addCards({{"Acme Vitamins", "Jo Bloggs", photo(300, 200)}, {"Blue Sky Travel", "Ann Lee", ""},
            {"Acme Vitamins", "Sam Poe", photo(200, 300)}});
  for (const char* p : {"VORNA109", "VORNA112", "VORNA113", "VORNA115", "VORNA116", "VORNA117", "VORNA118",
                        "VORNA114"})
    print(p);
  for (int job = 1; job <= 8; ++job)
    EXPECT_GT(std::filesystem::file_size(out / ("job" + std::to_string(job) + "-page1.png")), 1000u) << job;
}

}  // namespace
