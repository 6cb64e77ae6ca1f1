// The process pattern: batches per timer event with the percentage shown, Cancel between
// batches, a failed write that ends the run, an empty file, and deletes through a filter;
// on the real clock, batches sharing transactions with another station at work.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "runtime/headless/headless_presenter.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "shell/process.h"
#include "shell/records/records.h"
#include "tests/shell/other_station.h"
#include "tests/shell/pattern_fixture.h"

namespace testing_shell {
namespace {

using shell::ProcessAction;
using shell::ProcessSetup;
using shell::ProcessTotal;

// Sets every zip code's state to "ZZ".
class MarkStates : public shell::Process {
 public:
  explicit MarkStates(ProcessSetup setup) : Process(std::move(setup)) {}

 protected:
  void change(rt::Record& r) override { r.setString(rec::ZIP_STATE, "ZZ"); }
};

ProcessSetup zipProcess() {
  return {.files = {&rec::ZIP}, .file = &rec::ZIP, .order = &rec::ZIP_KEYCITY, .procedure = "test$TPROCESS"};
}

class ProcessTest : public PatternTest {
 protected:
  void addZips(int count, const std::string& state = "NY") {
    rt::DataFile f(rec::ZIP);
    ASSERT_TRUE(f.create() && f.open() && f.stream());
    for (int i = 0; i < count; ++i) {
      f.rec.clear();
      f.rec.setString(rec::ZIP_CITY, "City" + std::string(i < 10 ? "0" : "") + std::to_string(i));
      f.rec.setString(rec::ZIP_STATE, state);
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(f.flush());
  }
  // City -> state of every stored zip code.
  static std::map<std::string, std::string> zips() {
    std::map<std::string, std::string> out;
    rt::DataFile f(rec::ZIP);
    if (!f.open()) return out;
    f.setFileOrder();
    while (f.next()) out[f.rec.getText(rec::ZIP_CITY)] = f.rec.getText(rec::ZIP_STATE);
    return out;
  }
  // Runs `process` as the program on the real clock, where batches follow each other
  // back to back and share transactions, answering every message with OK. Its response;
  // the messages' captions and texts are in `shown`.
  int runOnRealClock(const std::function<void()>& process) {
    int32_t response = 0;
    std::ostringstream transcript;
    rt::HeadlessPresenter presenter(transcript);
    rt::Program program(presenter, rt::Program::Options{false});
    program.start([&] {
      process();
      response = rt::ProcedureResponse;
    });
    // Resting with nothing to answer: the window's last hundredth, or stuck for good.
    int quiet = 0;
    while (program.waitIdle(std::chrono::seconds(120)) && !program.ended()) {
      const auto pending = presenter.pending();
      if (pending.empty()) {
        if (++quiet > 500) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      quiet = 0;
      for (const auto& p : pending) {
        shown.push_back({p.message.caption, p.message.text});
        program.answer(p.id(), rt::DialogAnswer{rt::button::Ok, std::nullopt});
        presenter.answered(p.id(), "Ok");
      }
    }
    EXPECT_TRUE(program.ended()) << transcript.str();
    program.stop();
    program.wait();
    EXPECT_EQ(program.failure(), "");
    return response;
  }
  static int countState(const std::string& state) {
    int n = 0;
    for (const auto& [city, s] : zips()) n += s == state;
    return n;
  }
  // Runs `process` as the program; its response.
  int run(const std::string& scenario, std::function<void()> process) {
    int32_t response = 0;
    const int rc = play(scenario, [&] {
      process();
      response = rt::ProcedureResponse;
    });
    EXPECT_EQ(rc, 0) << transcript;
    return response;
  }
};

TEST_F(ProcessTest, WorksInBatchesShowingHowFarItCame) {
  addZips(60);
  const int response = run(R"(
expect window "Processing Records"
expect ?ProgressPctText shows "  1% Completed"
wait 1
expect ?ProgressPctText shows " 43% Completed"
wait 1
expect ?ProgressPctText shows " 85% Completed"
wait 1
expect no window "Processing Records"
)",
                           [] { MarkStates(zipProcess()).run(); });
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(countState("ZZ"), 60);
  EXPECT_TRUE(said("\"Process Completed\"")) << transcript;
}

struct CancelCase {
  ProcessTotal total;
  int64_t batchSize;
  const char* shown;  // the percentage after the first batch
  int changed;        // records changed by the first batch
};

class ProcessCancel : public ProcessTest, public testing::WithParamInterface<CancelCase> {};

// Cancel after the first batch: what it changed stays changed, nothing more is touched.
TEST_P(ProcessCancel, KeepsWhatTheFirstBatchDid) {
  const CancelCase& c = GetParam();
  addZips(60);
  ProcessSetup setup = zipProcess();
  setup.total = c.total;
  setup.batchSize = c.batchSize;
  const int response = run(std::string(R"(
wait 1
expect ?ProgressPctText shows ")") + c.shown + R"("
press "Cancel"
expect no window "Processing Records"
)",
                           [&] { MarkStates(setup).run(); });
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_EQ(countState("ZZ"), c.changed);
  const auto all = zips();
  EXPECT_EQ(all.at("City00"), "ZZ");
  EXPECT_EQ(all.at("City59"), "NY");
  EXPECT_FALSE(said("\"Process Completed\"")) << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Totals, ProcessCancel,
    testing::Values(CancelCase{ProcessTotal::Records, 25, " 43% Completed", 25},  // 26 of 60 read
                    CancelCase{ProcessTotal::Fixed, 25, " 26% Completed", 25},    // 26 of 100
                    // 31 bytes a record: a batch reads until 1000 bytes, 33 records.
                    CancelCase{ProcessTotal::Bytes, 1000, " 56% Completed", 33}));

// Giving every item the same number breaks the unique key at the second record: the
// failure is reported and the run ends there, keeping the first change, without saying
// that the process completed.
TEST_F(ProcessTest, FailedWriteShowsWarning31AndEndsTheRun) {
  {
    rt::DataFile f(rec::INVENTOR);
    ASSERT_TRUE(f.create() && f.open());
    for (const char* item : {"A1", "A2", "A3"}) {
      f.rec.clear();
      f.rec.setString(rec::INV_ITEM, item);
      ASSERT_TRUE(f.add());
    }
  }
  class SameItem : public shell::Process {
   public:
    SameItem()
        : Process({.files = {&rec::INVENTOR}, .file = &rec::INVENTOR, .order = &rec::INV_KEYITEM,
                   .procedure = "test$TPROCESS"}) {}

   protected:
    void change(rt::Record& r) override { r.setString(rec::INV_ITEM, "SAME"); }
  };
  const int response = run(R"S(
wait 1
expect message "Process PUT Error" "An error was experienced when making changes to the Process:View file.  Error: Creates Duplicate Key (40)"
answer Ok
expect no window "Processing Records"
)S",
                           [] { SameItem().run(); });
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_FALSE(said("\"Process Completed\"")) << transcript;
  rt::DataFile f(rec::INVENTOR);
  ASSERT_TRUE(f.open());
  std::vector<std::string> items;
  f.setKey(rec::INV_KEYITEM);
  while (f.next()) items.push_back(f.rec.getText(rec::INV_ITEM));
  EXPECT_EQ(items, (std::vector<std::string>{"A2", "A3", "SAME"}));
}

// On the real clock the batches share transactions. The write that fails (a duplicate
// item, at the 150th record of 200) is reported, and every record changed before it,
// in this batch and in the batches before it, is in the file.
TEST_F(ProcessTest, AFailedWriteAmongSharedBatchesKeepsEveryEarlierChange) {
  auto item = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "I%04d", i);
    return std::string(text);
  };
  {
    rt::DataFile f(rec::INVENTOR);
    ASSERT_TRUE(f.create() && f.open() && f.stream());
    for (int i = 1; i <= 200; ++i) {
      f.rec.clear();
      f.rec.setString(rec::INV_ITEM, item(i));
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(f.flush());
  }
  class MarkItems : public shell::Process {
   public:
    MarkItems()
        : Process({.files = {&rec::INVENTOR}, .file = &rec::INVENTOR, .order = &rec::INV_KEYITEM,
                   .procedure = "test$TPROCESS"}) {}

   protected:
    void change(rt::Record& r) override {
      r.setString(rec::INV_DISC, "Done");
      if (r.getText(rec::INV_ITEM) == "I0150") r.setString(rec::INV_ITEM, "I0001");
    }
  };
  EXPECT_EQ(runOnRealClock([] { MarkItems().run(); }), rt::ResponseCancelled);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Process PUT Error");
  EXPECT_NE(shown[0].text.find("(40)"), std::string::npos) << shown[0].text;
  rt::DataFile f(rec::INVENTOR);
  ASSERT_TRUE(f.open());
  f.setKey(rec::INV_KEYITEM);
  int i = 0;
  while (f.next()) {
    ++i;
    EXPECT_EQ(f.rec.getText(rec::INV_ITEM), item(i));
    EXPECT_EQ(f.rec.getText(rec::INV_DISC), i < 150 ? "Done" : "") << item(i);
  }
  EXPECT_EQ(i, 200);
}

// Another station imports names into the file while the process changes every name in
// it: each gets its turns between the other's transactions, and neither fails with 32
// (the import fails when a message was shown or a line was not added).
TEST_F(ProcessTest, AnotherStationWritesBetweenTheSharedBatches) {
  {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.create() && f.open() && f.stream());
    for (int i = 0; i < 600; ++i) {
      f.rec.clear();
      f.rec.setString(rec::MAI_FIRSTNAME, "Here" + std::to_string(i));
      ASSERT_TRUE(f.add());
    }
    ASSERT_TRUE(f.flush());
  }
  {
    std::ofstream csv("names.csv", std::ios::binary);
    for (int i = 0; i < 300; ++i) csv << "\"Imported " << i << "\"\r\n";
  }
  class MarkCities : public shell::Process {
   public:
    MarkCities() : Process({.files = {&rec::MAIL}, .file = &rec::MAIL, .procedure = "test$TPROCESS"}) {}

   protected:
    void change(rt::Record& r) override { r.setString(rec::MAI_CITY, "Marked"); }
  };
  OtherStation importing("import", rec::MAIL, 0, "", "names.csv");
  ASSERT_TRUE(importing.ready());
  importing.go();
  EXPECT_EQ(runOnRealClock([] { MarkCities().run(); }), rt::ResponseCompleted);
  EXPECT_TRUE(shown.empty()) << shown.front().caption << ": " << shown.front().text;
  EXPECT_EQ(importing.finish(), 0);
  rt::DataFile f(rec::MAIL);
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.records(), 900);
  f.setFileOrder();
  int marked = 0;
  while (f.next()) marked += f.rec.getText(rec::MAI_CITY) == "Marked";
  EXPECT_GE(marked, 600);  // every name that was there, and the imported ones it reached
}

TEST_F(ProcessTest, EmptyFileClosesAtOnce) {
  const int response = run(R"(
expect no window "Processing Records"
)",
                           [] { MarkStates(zipProcess()).run(); });
  EXPECT_EQ(response, rt::ResponseCancelled);
  EXPECT_TRUE(said("\"0% Completed\"")) << transcript;
  EXPECT_FALSE(said("\"Process Completed\"")) << transcript;
}

// Deletes through a filter, counting against a fixed total: the bar shows the records
// read, and only the records the filter takes are gone.
TEST_F(ProcessTest, DeletesWhatTheFilterTakes) {
  addZips(3, "NY");
  {
    rt::DataFile f(rec::ZIP);
    ASSERT_TRUE(f.open());
    for (const char* city : {"Fresno", "Oakland"}) {
      f.rec.clear();
      f.rec.setString(rec::ZIP_CITY, city);
      f.rec.setString(rec::ZIP_STATE, "CA");
      ASSERT_TRUE(f.add());
    }
  }
  ProcessSetup setup = zipProcess();
  setup.filter = "ZIP:STATE = 'NY'";
  setup.action = ProcessAction::Delete;
  setup.total = ProcessTotal::Fixed;
  setup.upper = "Clearing New York";
  const int response = run(R"(
expect ?ProgressUserString shows "Clearing New York"
wait 1
expect no window "Processing Records"
)",
                           [&] { shell::Process(setup).run(); });
  EXPECT_EQ(response, rt::ResponseCompleted);
  EXPECT_EQ(zips(), (std::map<std::string, std::string>{{"Fresno", "CA"}, {"Oakland", "CA"}}));
  EXPECT_TRUE(said("\"  3% Completed\"")) << transcript;
}

}  // namespace
}  // namespace testing_shell
