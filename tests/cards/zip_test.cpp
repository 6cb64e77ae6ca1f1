// The zip code look-up and the zip file, driven through their windows.
#include <gtest/gtest.h>

#include "cards_fixture.h"
#include "shell/records/mail.h"
#include "shell/records/zip.h"

namespace {

using testing_cards::CardsTest;
using testing_cards::addRecords;

void addZips(const std::vector<std::vector<std::string>>& zips) {
  std::vector<std::function<void(rt::Record&)>> fills;
  for (const auto& z : zips)
    fills.push_back([z](rt::Record& r) {
      r.setString(rec::ZIP_CITY, z[0]);
      r.setString(rec::ZIP_STATE, z[1]);
      r.setString(rec::ZIP_ZIP, z[2]);
    });
  addRecords(rec::ZIP, fills);
}

using ZipLookup = CardsTest;

TEST_F(ZipLookup, OpensAtTheFirstCity) {
  ASSERT_EQ(play(R"(
expect window "Browse the Zip File"
expect ?List rows 2
expect ?List row 1 shows "Albany"
press "Close"
)",
                 [] {
                   addZips({{"Boston", "MA", "02101"}, {"Albany", "NY", "12201"}});
                   cards::VORNA101();
                 }),
            0)
      << transcript;
}

}  // namespace
