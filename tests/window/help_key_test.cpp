// F1 in a window with a help id runs the program's help handler, which may open a window of
// its own over it; in a window without one F1 does nothing, and a window that alerts F1
// itself keeps it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/scenario.h"
#include "runtime/window/definition.h"
#include "runtime/window/window.h"

namespace zt {
namespace {

std::shared_ptr<const rt::WindowDef> windowWith(const std::string& title, const std::string& help) {
  const std::string json = R"({"procedure": "THELP", "structures": {"P1$WINDOW": {"title": ")" + title +
                           R"(", "at": [0, 0, 120, 60], "help": ")" + help + R"(", "controls": [
      {"kind": "entry", "equate": "?Entry", "at": [4, 4, 60, 10]},
      {"kind": "button", "equate": "?Close", "text": "Close", "at": [4, 30, 40, 14]}]}}})";
  return rt::parseDefinitions(json, "test").structures.at("P1$WINDOW");
}

// Runs a window until its Close button; AlertKey events go to `log`.
void runWindow(const std::string& title, const std::string& help, std::vector<std::string>& log, int alerted = 0) {
  rt::Window w(windowWith(title, help));
  w.open();
  if (alerted) w.alert(alerted);
  while (w.accept()) {
    if (w.kind() == rt::EventKind::AlertKey) log.push_back(title + " alert " + rt::key::name(w.event().key));
    if (w.kind() == rt::EventKind::Accepted && w.control() == w.byEquate("?Close")) w.post(rt::EventKind::CloseWindow);
  }
}

TEST(HelpKey, RunsTheHandlerOnlyInWindowsWithAHelpId) {
  std::vector<std::string> log;
  rt::setHelpKeyHandler([&](const std::string& id) {
    log.push_back("help " + id);
    runWindow("Help", "", log);  // modal over the window F1 was pressed in
  });
  std::ostringstream out;
  const int rc = rt::runScenario(rt::parseScenario(R"(
key F1 on ?Entry
expect active "Help"
key F1
press "Close"
expect active "Form"
type "x" into ?Entry
key F1
expect active "Help"
press "Close"
press "Close"
expect active "Plain"
key F1
key F1 on ?Entry
press "Close"
expect active "Alerting"
key F1
press "Close"
expect exit 0
)",
                                                   "test"),
                                 [&] {
                                   runWindow("Form", "UpdateZip", log);
                                   runWindow("Plain", "", log);
                                   runWindow("Alerting", "Alerts", log, rt::key::F1);
                                 },
                                 out);
  rt::setHelpKeyHandler({});
  ASSERT_EQ(rc, 0) << out.str();
  EXPECT_EQ(log, (std::vector<std::string>{"help UpdateZip", "help UpdateZip", "Alerting alert F1"}));
}

}  // namespace
}  // namespace zt
