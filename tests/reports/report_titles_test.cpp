// The names reports go by in the print queue and in their PDF files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/window/definition.h"
#include "shell/report_titles.h"

namespace {

// Every report the program's definitions hold has a title of its own; the procedure's
// name never stands in for one.
TEST(ReportTitles, EveryStoredReportHasATitle) {
  int reports = 0;
  for (const auto& entry : std::filesystem::directory_iterator(rt::definitionFolder())) {
    const std::string file = entry.path().filename().string();
    const size_t end = file.find("_RSC.json");
    if (end == std::string::npos) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("\"type\": \"report\"") == std::string::npos) continue;
    ++reports;
    const std::string procedure = file.substr(0, end);
    EXPECT_NE(shell::reportTitle("vorna$" + procedure), "Report") << procedure;
  }
  EXPECT_GT(reports, 20) << "the program's definitions were found";
}

TEST(ReportTitles, TitlesAsTheUserKnowsThem) {
  for (auto [procedure, title] : {std::pair{"vorna$VORNA024", "Check Register"}, {"VORNA034", "Mailing Labels"},
                                  {"vorna$VORNA050", "Invoices"}, {"vorna$VORNA073", "Envelopes"},
                                  {"vorna$ZIPLIST", "Report"}})
    EXPECT_EQ(shell::reportTitle(procedure), title) << procedure;
}

}  // namespace
