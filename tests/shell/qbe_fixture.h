// A small contacts file for the search tests, and a fixture that runs a scenario against
// program code in a fresh data folder while a second presenter keeps what every window
// looked like when the program last rested (geometry included).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "runtime/headless/headless_presenter.h"
#include "runtime/headless/scenario.h"
#include "runtime/value/layout.h"

namespace qbe_fixture {

inline constexpr rt::Field CON_NAME = rt::stringField("CON:NAME", 0, 15);
inline constexpr rt::Field CON_CITY = rt::stringField("CON:CITY", 15, 15);
inline constexpr rt::Field CON_BORN = rt::dateField("CON:BORN", 30);
inline constexpr rt::Field CON_AMOUNT = rt::decimalField("CON:AMOUNT", 34, 9, 2);
inline constexpr rt::Field CON_PHONE = rt::stringField("CON:PHONE", 39, 10);
inline constexpr std::array<const rt::Field*, 5> kContactFields{&CON_NAME, &CON_CITY, &CON_BORN, &CON_AMOUNT,
                                                                &CON_PHONE};
inline constexpr rt::Key CON_KEYNAME = rt::makeKey("CON:KEYNAME", {rt::asc(CON_NAME)});
inline constexpr rt::Key CON_KEYBORN = rt::makeKey("CON:KEYBORN", {rt::asc(CON_BORN)}, rt::Optional);
inline constexpr std::array<const rt::Key*, 2> kContactKeys{&CON_KEYNAME, &CON_KEYBORN};
inline constexpr rt::Memo CON_NOTES{"CON:NOTES", 0, 200, "Con:Notes"};
inline constexpr std::array<const rt::Memo*, 1> kContactMemos{&CON_NOTES};
inline constexpr rt::Layout CONTACTS{"CONTACTS", "CON", 49, kContactFields, kContactKeys, kContactMemos, {}};

using Shown = rt::HeadlessPresenter::ShownWindow;

class QbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "zr_qbe_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Runs `main` as the program against the scenario text: 0 when it passed.
  int run(const std::string& scenario, std::function<void()> main) {
    std::ostringstream out, mirrorOut;
    rt::HeadlessPresenter mirror(mirrorOut);
    rt::ScenarioOptions options;
    options.mirror = &mirror;
    options.rested = [&] {
      for (const Shown& w : mirror.windows()) seen[w.props.title] = w;
    };
    int rc = 2;
    try {
      rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(main), out, options);
    } catch (const std::exception& e) {
      out << "scenario error: " << e.what() << '\n';
    }
    transcript = out.str();
    return rc;
  }

  // The window of that title as it last stood while the program rested.
  const Shown& window(const std::string& title) {
    auto it = seen.find(title);
    if (it == seen.end()) throw std::runtime_error("no window \"" + title + "\" was seen");
    return it->second;
  }
  static int control(const Shown& w, const std::string& equate) { return w.def->byEquate(equate); }
  static const rt::ControlProps& props(const Shown& w, const std::string& equate) {
    return w.controls.at(control(w, equate));
  }

  std::map<std::string, Shown> seen;
  std::string transcript;
  std::filesystem::path home_, folder_;
};

}  // namespace qbe_fixture
