// Label sheets from records to PDF: 1,000 pages of thirty labels (three across, ten down)
// from 30,000 names records.
//
//   BM_LabelReportToPdf   the whole report as the user runs it: destination "Print Report"
//                         into a PDF file, the progress window's batches of 25 records on
//                         a clock that does not wait, the layout into page files, the PDF
//   BM_LayoutPages        the report engine alone: 30,000 bands into 1,000 page files
//   BM_RenderPdf          the renderer alone: 1,000 page files into one PDF
//
// Each reports pages per second. Run by hand in a Release build:
//   bench_reports [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "bench/program_bench.h"
#include "runtime/file/data_file.h"
#include "runtime/headless/scenario.h"
#include "runtime/report/printing.h"
#include "runtime/report/render.h"
#include "runtime/report/report.h"
#include "shell/file_use.h"
#include "shell/records/mail.h"
#include "shell/report_pattern.h"

namespace {

namespace fs = std::filesystem;
// One folder for the whole process, named with its process id and removed at exit, unless
// ZR_BENCH_DATA is set, which keeps it for the next run.
const fs::path kRoot = program_bench::dataRoot("reports");
constexpr int kLabels = 30000;
// The rates below rest on this constant; no page is counted. A detail band of 2625 by 1000 fits
// the 8000 by 10000 area three times across (7875) and ten times down, so 30,000 / 30 = 1,000. A
// change to the band or the area must change the 30 too.
constexpr int kPages = kLabels / 30;

// The definition is parsed at the first call only; later calls share the same object.
std::shared_ptr<const rt::report::ReportDef> labelReport() {
  static const auto defs = rt::report::parseReportDefinitions(R"json({
    "procedure": "LABELS",
    "structures": {"P1$REPORT": {
      "type": "report",
      "at": [250, 500, 8000, 10000],
      "font": {"name": "Arial", "size": 10},
      "groups": [{"by": "GroupValue"}],
      "details": [{"at": [0, 0, 2625, 1000], "controls": [
        {"kind": "field", "use": "MAI:COMPANYNAME", "picture": "@s30", "at": [344, 115, 0, 156]},
        {"kind": "field", "use": "NameLine", "picture": "@s31", "at": [344, 302, 2223, 167]},
        {"kind": "field", "use": "MAI:ADDRESS", "picture": "@s30", "at": [344, 500, 0, 156]},
        {"kind": "field", "use": "CityLine", "picture": "@s30", "at": [344, 698]}
      ]}]
    }}})json",
                                                              "labels");
  return defs.at("P1$REPORT");
}

// Drops trailing spaces only; a blank field becomes an empty string.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Mailing labels: the name and city lines are made from the record.
class Labels : public shell::ReportPattern {
 public:
  Labels()
      : ReportPattern({.procedure = "vorna$LABELS",
                       .definition = labelReport(),
                       .files = {&rec::MAIL},
                       .main = &rec::MAIL,
                       .order = &rec::MAI_KEYLASTNAME}) {}

 protected:
  // Makes the values that are not fields of the record, from whichever record the main file holds
  // at that moment. Record 100 of makeNames() gives NameLine "Member3 Surname100" (100 % 97 = 3)
  // and CityLine "Springfield,IL 62701".
  std::optional<std::string> value(const std::string& name) override {
    const rt::Record& r = mainFile().rec;
    if (name == "NameLine")
      return trimmed(r.getString(rec::MAI_FIRSTNAME)) + " " + trimmed(r.getString(rec::MAI_LASTNAME));
    if (name == "CityLine")
      return trimmed(r.getString(rec::MAI_CITY)) + "," + r.getString(rec::MAI_STATE) + " " +
             trimmed(r.getString(rec::MAI_ZIP));
    // The same for every record, so the group's value never changes in the middle of the report.
    if (name == "GroupValue") return "0";
    return std::nullopt;
  }
};

// Leaves MAIL.KVD with kLabels records in kRoot, which becomes the current folder of the process.
// A file with the right count is used again, and only the count is compared: in a kept folder,
// delete the file after changing the fields made below.
void makeNames() {
  fs::create_directories(kRoot);
  fs::current_path(kRoot);
  rt::DataFile mail(rec::MAIL);
  if (mail.open() && mail.records() == kLabels) return;
  mail.close();
  fs::remove("MAIL.KVD");
  mail.create();
  mail.open();
  mail.stream();
  for (int i = 0; i < kLabels; ++i) {
    // The record is reused, so what the last one left must go before the next is filled.
    mail.rec.clear();
    mail.rec.setString(rec::MAI_FIRSTNAME, "Member" + std::to_string(i % 97));
    mail.rec.setString(rec::MAI_LASTNAME, "Surname" + std::to_string(i));
    mail.rec.setString(rec::MAI_COMPANYNAME, "Company Number " + std::to_string(i));
    mail.rec.setString(rec::MAI_ADDRESS, std::to_string(100 + i % 900) + " Main Street");
    mail.rec.setString(rec::MAI_CITY, "Springfield");
    mail.rec.setString(rec::MAI_STATE, "IL");
    mail.rec.setString(rec::MAI_ZIP, "62701");
    mail.add();
  }
  mail.flush();
  mail.close();
}

void BM_LabelReportToPdf(benchmark::State& state) {
  makeNames();
  rt::report::setPageSink(nullptr);
  const std::string pdf = (kRoot / "labels.pdf").string();
  const std::string lines = "press \"Print Report\"\npress \"Options\"\npress \"Print To FIle\"\ntype \"" + pdf +
                            "\" into ?FileName\npress \"OK\"\npress \"OK\"\nwait 60s\n";
  const rt::Scenario scenario = rt::parseScenario(lines, "labels");
  for (auto _ : state) {
    std::ostringstream transcript;
    // patient() lets the program stay busy for up to an hour before the scenario gives up on it.
    // Each iteration runs a new Labels.
    if (rt::runScenario(scenario, [] { Labels().run(); }, transcript, program_bench::patient()) != 0) {
      state.SkipWithError("the report did not run through");
      break;
    }
  }
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["PDF MB"] = static_cast<double>(fs::file_size(pdf)) / 1e6;
}

// The bands of 30,000 labels, without files or windows.
void layoutAll(rt::report::Report& report, rt::report::PageQueue& queue) {
  // The callback reads this variable by reference, so the loop must count with it and not declare
  // its own. The callback is good only until this function returns.
  int i = 0;
  report.setValues([&i](const std::string& name) -> std::string {
    if (name == "MAI:COMPANYNAME") return "Company Number " + std::to_string(i);
    if (name == "NameLine") return "Member Surname" + std::to_string(i);
    if (name == "MAI:ADDRESS") return "100 Main Street";
    if (name == "CityLine") return "Springfield,IL 62701";
    return "0";
  });
  report.open(queue);
  for (i = 0; i < kLabels; ++i) report.print();
  report.finish();
}

void BM_LayoutPages(benchmark::State& state) {
  for (auto _ : state) {
    // Declared before the report, so that it outlives the report that writes to it.
    rt::report::PageQueue queue;
    rt::report::Report report(labelReport());
    layoutAll(report, queue);
    report.close();
  }
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RenderPdf(benchmark::State& state) {
  // With a filter this benchmark may run alone, without makeNames() having made the folder.
  fs::create_directories(kRoot);
  rt::report::PageQueue queue;
  rt::report::Report report(labelReport());
  // Laid out once, outside the timed loop; every iteration renders the same entries, and the
  // report is closed only after the last.
  layoutAll(report, queue);
  const std::string pdf = (kRoot / "render.pdf").string();
  for (auto _ : state)
    if (!rt::report::writePdf(queue.entries(), pdf, "labels")) {
      state.SkipWithError("the PDF file was not written");
      return;
    }
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["PDF MB"] = static_cast<double>(fs::file_size(pdf)) / 1e6;
  report.close();
}

// The report runs in the program's thread, so real time is measured: the benchmark thread's CPU
// time would miss that work. The other two work in the calling thread and keep the default.
BENCHMARK(BM_LabelReportToPdf)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LayoutPages)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_RenderPdf)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

// The Qt application provides the fonts for measuring and drawing text; run() creates it and loads
// Arial before anything is timed.
int main(int argc, char** argv) { return program_bench::run(argc, argv, {.qt = true}); }
