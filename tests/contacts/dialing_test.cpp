// Dial requests from the contact form and the phone list, and the addresses the form
// hands to the desktop.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "shell/records/plf.h"
#include "tests/contacts/contacts_fixture.h"

namespace testing_contacts {
namespace {

// Keeps every dial request whole, and dials what the recording stand-in would.
struct Dialed {
  std::mutex m;
  std::vector<rt::platform::DialRequest> requests;
};
Dialed& dialed() {
  static Dialed d;
  return d;
}
class KeepingTelephony : public rt::platform::Telephony {
 public:
  rt::platform::Outcome dial(const rt::platform::DialRequest& r) override {
    std::lock_guard lock(dialed().m);
    dialed().requests.push_back(r);
    return rt::platform::telAddress(r.destination) ? rt::platform::Outcome::Done : rt::platform::Outcome::Refused;
  }
};

class Dialing : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    rt::DataFile plf(rec::PLF);
    ASSERT_TRUE(plf.create());
    dialed().requests.clear();
    rt::platform::Services s = rt::platform::recordingServices();
    s.telephony = std::make_unique<KeepingTelephony>();
    rt::platform::install(std::move(s));
  }
};

// Each row dials its own number as typed; the name line (first name, one blank, last
// name) names the call, the called party cut to 29 characters; the extension stays out.
TEST_F(Dialing, TheFormDialsEachRowsNumberAsTyped) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Bartholomew Jon"}, {"MAI:LASTNAME", "Vanderbilt-Hays"},
                                {"MAI:HOMEPHONE", "(555) 123-4567"}, {"MAI:WORKPHONE", "1-800-FLOWERS"},
                                {"MAI:EXT2", "12"}, {"MAI:CELLPHONE", "+1 555.987.6543"}, {"MAI:BEEPER", "*67 555-0100"}});
  const Left left = call(R"(
press ?DialHome
press ?DialWork
press ?DialFax
press ?DialCell
press ?DialBeeper
press "Cancel"
)",
                         "VORNA003", rt::RequestChange, p);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  const std::string name = "Bartholomew Jon Vanderbilt-Hays";
  const std::string party = name.substr(0, 29);
  using R = rt::platform::DialRequest;
  const std::vector<R> expected{{"(555) 123-4567", name, party, name}, {"1-800-FLOWERS", name, party, name},
                                {"", name, party, name},               {"+1 555.987.6543", name, party, name},
                                {"*67 555-0100", name, party, name}};
  ASSERT_EQ(dialed().requests.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dialed().requests[i].destination, expected[i].destination);
    EXPECT_EQ(dialed().requests[i].application, expected[i].application);
    EXPECT_EQ(dialed().requests[i].calledParty, expected[i].calledParty);
    EXPECT_EQ(dialed().requests[i].comment, expected[i].comment);
  }
}

// What the desktop is asked: the recording stand-in shows the number as typed and whom it
// calls; a blank number dials nothing.
TEST_F(Dialing, ABlankNumberDialsNothing) {
  rt::platform::useRecording();
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:LASTNAME", "Lee"}, {"MAI:HOMEPHONE", "555-0100"}});
  call(R"(
press ?DialHome
expect platform "dial 555-0100 to Ann Lee"
press ?DialBeeper
press "Cancel"
)",
       "VORNA003", rt::RequestChange, p);
  size_t requests = 0;
  for (size_t at = 0; (at = transcript.find("\nplatform \"dial", at)) != std::string::npos; ++at) ++requests;
  EXPECT_EQ(requests, 1u) << transcript;
}

// The phone list dials the number as it shows it, edits included, and writes nothing.
TEST_F(Dialing, ThePhoneListDialsAnEditedNumberAndWritesNothing) {
  const int32_t p = addContact({{"MAI:FIRSTNAME", "Ann"}, {"MAI:LASTNAME", "Lee"}, {"MAI:HOMEPHONE", "555-0100"},
                                {"MAI:PHONE1", "Home Phone"}, {"MAI:PHONE3", "Fax"}});
  const Left left = call(R"(
expect window "Dial Phone Numbers"
expect status 1 "View Telephone Numbers"
expect ?Phone1 shows "Home Phone"
expect ?Phone3 tip "Enter Phone Type For This Number"
type "555-0199" into ?HomeNumber
press ?DialHome
press "Close"
expect no window "Dial Phone Numbers"
)",
                         "VORNA004", rt::RequestNone, p);
  EXPECT_EQ(left.response, rt::ResponseCancelled);
  ASSERT_EQ(dialed().requests.size(), 1u);
  EXPECT_EQ(dialed().requests[0].destination, "555-0199");
  EXPECT_EQ(dialed().requests[0].calledParty, "Ann Lee");
  EXPECT_EQ(left.text(rec::MAI_HOMEPHONE), "555-0199");  // the edit is the caller's to keep or drop
  EXPECT_EQ(storedText(p, rec::MAI_HOMEPHONE), "555-0100");
}

// Addresses leave only as web or mail addresses, trimmed; the e-mail button acts when
// pressed, not when the focus moves onto it.
TEST_F(Dialing, TheFormHandsOnlyWebAndMailAddressesToTheDesktop) {
  struct Case {
    const char* note2;
    const char* website;
    const char* mail;  // what the e-mail button opens; "" nothing
    const char* web;   // what the web button opens; "" nothing
  };
  const Case cases[] = {
      {"jo@example.org", "www.example.org", "MailTo:jo@example.org", "http://www.example.org"},
      {"", "https://example.org/shop   ", "MailTo:", "https://example.org/shop"},
      {"jo@example.org", "file:///etc/passwd", "MailTo:jo@example.org", ""},
      {"jo@example.org", "/etc/passwd", "MailTo:jo@example.org", ""},
      {"jo@example.org two", "javascript:alert(1)", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.website);
    const int32_t p = addContact({{"MAI:FIRSTNAME", "Jo"}, {"MAI:NOTE2", c.note2}, {"MAI:WEBSITE", c.website}});
    const std::string refused = "\nexpect message \"Open Address\"\nanswer Ok";  // a refused address is said
    call(std::string(R"(
focus ?Note1
key Tab
expect ?EmailButton focused
key Tab
press ?EmailButton)") + (*c.mail ? "" : refused) + R"(
press ?WebButton)" + (*c.web ? "" : refused) + R"(
press "Cancel"
)",
         "VORNA003", rt::RequestChange, p);
    std::vector<std::string> opened;
    for (size_t at = 0; (at = transcript.find("platform \"open ", at)) != std::string::npos; ++at)
      opened.push_back(transcript.substr(at + 15, transcript.find('"', at + 15) - at - 15));
    std::vector<std::string> expected;
    for (const char* a : {c.mail, c.web})
      if (*a) expected.push_back(a);
    EXPECT_EQ(opened, expected) << transcript;
  }
}

}  // namespace
}  // namespace testing_contacts
