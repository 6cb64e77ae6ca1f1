// The information window: each link hands its address to the desktop every time it is
// pressed and the window stays; its close box answers as "Close" does.
#include <gtest/gtest.h>

#include "cards_fixture.h"

namespace {

using InformationWindow = testing_cards::CardsTest;

TEST_F(InformationWindow, LinksOpenTheirAddressesEachTimeAndTheWindowStays) {
  int32_t response = 0;
  ASSERT_EQ(play(R"(
expect ?DetailsLink focused
expect ?DetailsLink tip "https://www.example.com/bonus-cd"
press "Full Details On Our Web Site"
press "Full Details On Our Web Site"
press "Become A Reseller Of The CD"
expect active "Bonus Software CD"
close
expect exit 0
)",
                 [&] {
                   rt::ProcedureRequest = rt::RequestChange;  // whatever the caller left
                   cards::VORNA167();
                   response = rt::ProcedureResponse;
                 }),
            0)
      << transcript;
  EXPECT_EQ(response, rt::ResponseCancelled);
  size_t details = 0, reseller = 0;
  for (size_t at = 0; (at = transcript.find("platform \"open ", at)) != std::string::npos; ++at) {
    details += transcript.compare(at + 15, 32, "https://www.example.com/bonus-cd") == 0;
    reseller += transcript.compare(at + 15, 33, "https://www.example.com/resellers") == 0;
  }
  EXPECT_EQ(details, 2u) << transcript;
  EXPECT_EQ(reseller, 1u) << transcript;
}

}  // namespace
