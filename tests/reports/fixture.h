// What the report tests share: a fresh data folder whose temporary folder holds the
// reports' page folders, a printer stand-in that keeps the texts of every page it was
// sent, a report of numbered sheets, and scenarios run against a small program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/scenario.h"
#include "runtime/report/page.h"
#include "runtime/report/printing.h"
#include "runtime/report/report.h"

namespace reports_test {

namespace fs = std::filesystem;

// Keeps each job's settings and the texts of its pages, blanks trimmed, in page order.
class RecordingSink : public rt::report::PageSink {
 public:
  struct Job {
    std::string title;
    rt::report::PrinterSettings settings;
    std::vector<std::vector<std::string>> pages;
  };
  bool print(const rt::report::PrintJob& job) override {
    Job j{job.title, job.settings, {}};
    for (const auto& file : job.pages) {
      std::vector<std::string> texts;
      const rt::report::Page page = rt::report::readPageFile(file);
      for (const auto* t : page.texts()) texts.push_back(t->text);
      j.pages.push_back(std::move(texts));
    }
    std::lock_guard lock(m_);
    jobs_.push_back(std::move(j));
    return !fail;
  }
  std::vector<Job> jobs() const {
    std::lock_guard lock(m_);
    return jobs_;
  }
  bool fail = false;

 private:
  mutable std::mutex m_;
  std::vector<Job> jobs_;
};

// The sheet number each page of a job shows ("Sheet 3" gives 3).
inline std::vector<int> sheetsOf(const RecordingSink::Job& job) {
  std::vector<int> out;
  for (const auto& texts : job.pages)
    for (const auto& t : texts)
      if (t.rfind("Sheet ", 0) == 0) out.push_back(std::stoi(t.substr(6)));
  return out;
}

// One sheet per page: its number and the page-number placeholder.
inline std::shared_ptr<const rt::report::ReportDef> sheetReport() {
  static const auto defs = rt::report::parseReportDefinitions(R"json({
    "procedure": "SHEETS",
    "structures": {"P1$REPORT": {
      "type": "report",
      "at": [500, 500, 7500, 10000],
      "details": [{"name": "detail", "at": [0, 0, 7500, 10000], "controls": [
        {"kind": "field", "use": "SHEET", "picture": "@s20", "at": [500, 500]},
        {"kind": "string", "text": "Page xxxxx of xxxxx", "at": [3000, 9500]}
      ]}]
    }}})json",
                                                              "sheets");
  return defs.at("P1$REPORT");
}

// A report of `n` sheets handed to `preview`, which says whether its pages print; then the
// report closes as every report does. `preview` may look into the report's page folder.
inline void withSheets(int n, const std::function<bool(rt::report::PageQueue&, const std::string& folder)>& preview) {
  int sheet = 0;
  rt::report::Report report(sheetReport(), [&sheet](const std::string&) { return "Sheet " + std::to_string(sheet); });
  rt::report::PageQueue queue;
  report.open(queue);
  for (sheet = 1; sheet <= n; ++sheet) report.print();
  report.finish();
  report.setPrintOnClose(preview(queue, report.folder()));
  report.close();
}

class ReportsTest : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "zrrep-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    fs::create_directories(folder_ / "t");
    fs::current_path(folder_);
    if (const char* t = std::getenv("TMPDIR")) oldTmp_ = t;
    ::setenv("TMPDIR", (folder_ / "t").c_str(), 1);
    sink = std::make_shared<RecordingSink>();
    rt::report::setPageSink(sink);
    rt::report::setPrinterSettings(rt::report::PrinterSettings{"Test Printer"});
  }
  void TearDown() override {
    rt::report::setPageSink(nullptr);
    rt::report::setPrinterSettings({});
    if (oldTmp_.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    fs::current_path(home_);
    if (!std::getenv("ZR_KEEP_RENDERS")) fs::remove_all(folder_);
  }

  // Runs the scenario's lines against `main` as the program; the test fails, showing the
  // transcript, unless every line held and the program ended (ZR_SHOW_TRANSCRIPT=1 shows
  // it always).
  void scenario(const std::string& lines, std::function<void()> main) {
    std::ostringstream out;
    const int code = rt::runScenario(rt::parseScenario(lines, test()), std::move(main), out);
    transcript = out.str();
    EXPECT_EQ(code, 0) << transcript;
    if (std::getenv("ZR_SHOW_TRANSCRIPT")) std::cout << transcript;
  }
  static std::string test() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }

  // Page folders still in the temporary folder.
  int pageFoldersLeft() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder_ / "t"))
      if (e.path().filename().string().rfind("zrpages-", 0) == 0) ++n;
    return n;
  }

  std::shared_ptr<RecordingSink> sink;
  std::string transcript;
  fs::path home_, folder_;
  std::string oldTmp_;
};

}  // namespace reports_test
