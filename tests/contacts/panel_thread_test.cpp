// The downline panel in a program thread of its own, beside the names list: both stay
// usable, a window that waits in one thread leaves the other's windows alone, the list
// reads the panel's changes when the user comes back to it, every run goes the same way,
// each thread keeps its own files, buffers and codes, and the program ends cleanly with
// the panel open or halted from the panel's thread.
#include <gtest/gtest.h>

#include <filesystem>

#include "contacts/highlighted_member.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/file_use.h"
#include "shell/procedures.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"
#include "tests/contacts/downline_fixture.h"

namespace testing_contacts {
namespace {

using Names = std::vector<std::string>;

class PanelThread : public DownlineTest {
 protected:
  void SetUp() override {
    DownlineTest::SetUp();
    rt::DataFile plf(rec::PLF);
    ASSERT_TRUE(plf.create());
  }
  // The names list, as the main menu calls it.
  int hub(const std::string& scenario) {
    return play(scenario, [] { shell::findProcedure("VORNA001")(); });
  }
};

// The panel opens beside the list, which still takes typing, tags and a search while the
// panel's levels browse is open; a message box in the list's thread leaves the panel's
// windows usable, and the other way round. Back in the list, it reads its rows again. The
// list closes first: the program ends with the panel still open.
const char* const kBeside = R"(
expect ?List row 1 shows "Ann"
key D on ?List
expect ?List selected 4
press ?PanelThreadButton
expect window "Close Panel->"
expect active "Close Panel->"
press "Search Upline" in window "Close Panel->"
press "Downline On Screen"
expect active "Browse the Levels File"
expect ?List rows 7
key Home on ?List in window "Names And Information"
press "Tag" in window "Names And Information"
key Home on ?List
expect ?List row 1 shows "X"
press "Search" in window "Names And Information"
press "Begin Search"
expect message "" "You must specify at least one search field!"
press "Close" in window "Browse the Levels File"
press "View" in window "Close Panel->"
expect ?List rows 4
expect ?List row 1 shows "Tom"
press "Close"
answer Ok
press "Cancel" in window "Enter Search Criteria"
activate "Names And Information"
expect ?List row 1 shows "Ann"
press "Close" in window "Names And Information"
expect exit 0
)";

TEST_F(PanelThread, TheListStaysUsableBesideThePanel) {
  seedDownline();
  EXPECT_EQ(hub(kBeside), 0) << transcript;
  EXPECT_EQ(marked(), (Names{"Ann", "Bob", "Cy", "Tom"}));
  EXPECT_TRUE(said("thread 2")) << transcript;
  EXPECT_TRUE(said("close #")) << transcript;
}

// Two threads take turns in one order: twenty runs, one transcript.
TEST_F(PanelThread, EveryRunGoesTheSameWay) {
  std::string first;
  for (int run = 0; run < 20; ++run) {
    std::filesystem::remove("MAIL.KVD");
    std::filesystem::remove("TagFile_.KVD");
    people.clear();
    seedDownline();
    ASSERT_EQ(hub(kBeside), 0) << transcript;
    if (run == 0) first = transcript;
    ASSERT_EQ(transcript, first) << "run " << run;
  }
}

// Called from the list's right-hand button, the panel runs in the list's thread: the list
// waits (blocked) until the panel closes.
TEST_F(PanelThread, WithinTheListsThreadTheListWaits) {
  seedDownline();
  EXPECT_EQ(hub(R"(
key E on ?List
press ?PanelButton
expect active "Close Panel->"
expect ?List rows 10 in window "Names And Information"
press "Tag" in window "Names And Information"
)"),
            1);
  EXPECT_TRUE(said("FAIL line 6: window \"Names And Information\" is blocked")) << transcript;
  EXPECT_EQ(hub(R"(
key E on ?List
press ?PanelButton
press "Search Upline"
press "Close"
expect active "Names And Information"
expect ?List selected 5
press "Close"
)"),
            0)
      << transcript;
  EXPECT_EQ(marked(), (Names{"Ann", "Tom"}));
}

// The panel's thread has its own file instances, use counters, buffers and request and
// response codes: what it does there leaves the list's thread as it was.
TEST_F(PanelThread, ThePanelsThreadKeepsItsOwnState) {
  seedDownline();
  struct Seen {
    int32_t useCount = -1, request = -1, response = -1;
    std::string buffer;
  } listSide, panelSide;
  const int rc = play(R"(
expect window "Close Panel->"
press "Search Upline" in window "Close Panel->"
press "Close" in window "Close Panel->"
expect no window "Close Panel->"
close
)",
                      [&] {
                        shell::ProcedureFiles files{&rec::MAIL};
                        files.open();
                        rt::DataFile& mail = shell::dataFile(rec::MAIL);
                        ASSERT_TRUE(mail.getByPointer(people.at("Bob")));
                        rt::ProcedureRequest = 55;
                        rt::ProcedureResponse = 77;
                        contacts::publishHighlightedMember(people.at("Dee"));
                        rt::startThread([&] {
                          shell::findProcedure("VORNA160")();
                          panelSide = {shell::useCount(rec::MAIL), rt::ProcedureRequest, rt::ProcedureResponse,
                                       shell::dataFile(rec::MAIL).rec.getText(rec::MAI_FIRSTNAME)};
                        });
                        // The list's thread waits in a window of its own meanwhile.
                        rt::Window w("vorna$VORNA004", "P1$WINDOW");
                        w.open();
                        while (w.accept()) {
                        }
                        listSide = {shell::useCount(rec::MAIL), rt::ProcedureRequest, rt::ProcedureResponse,
                                    mail.rec.getText(rec::MAI_FIRSTNAME)};
                        contacts::publishHighlightedMember(0);
                      });
  EXPECT_EQ(rc, 0) << transcript;
  EXPECT_EQ(listSide.useCount, 1);
  EXPECT_EQ(listSide.request, 55);
  EXPECT_EQ(listSide.response, 77);
  EXPECT_EQ(listSide.buffer, "Bob");
  // The panel's thread read Dee last (the member the search started from) and holds no
  // file any more.
  EXPECT_EQ(panelSide.useCount, 0);
  EXPECT_EQ(panelSide.request, 0);
  EXPECT_EQ(panelSide.response, rt::ResponseCancelled);
  EXPECT_EQ(panelSide.buffer, "Dee");
  EXPECT_EQ(marked(), (Names{"Ann", "Bob", "Cy", "Tom"}));
}

// Without the branding file the sponsor picker cannot open, in whichever thread: warning
// 4 and the halt, and every window of both threads closes; the program ends with 0.
TEST_F(PanelThread, AMissingBrandingFileHaltsFromThePanelsThread) {
  seedDownline();
  std::filesystem::remove("PLF.KVD");
  EXPECT_EQ(play(R"(
expect window "Dial Phone Numbers"
press "Sponsor" in window "Close Panel->"
expect message "File Creation Error" "Error: (File Not Found (2)) creating PLF.  Press OK to end this application."
answer Ok
expect message "Halt"
answer Ok
expect exit 0
)",
                 [] {
                   rt::startThread(shell::findProcedure("VORNA160"));
                   shell::findProcedure("VORNA004")();
                 }),
            0)
      << transcript;
  EXPECT_TRUE(said("close #1 \"Dial Phone Numbers\"")) << transcript;
  EXPECT_TRUE(said("close #2 \"Close Panel->\"")) << transcript;
}

}  // namespace
}  // namespace testing_contacts
