// A window shown again from its variables formats only the controls whose field changed:
// the others keep their text without being formatted or sent, and what the user sees is
// what formatting every field would show, whatever was typed or set meanwhile.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/headless_presenter.h"
#include "runtime/value/layout.h"
#include "runtime/value/record.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "tests/window/test_program.h"

namespace zt {
namespace {

using rt::EventKind;

constexpr rt::Field kName = rt::stringField("TST:NAME", 0, 15);
constexpr rt::Field kPrice = rt::decimalField("TST:PRICE", 15, 7, 2);
constexpr const rt::Field* kFields[] = {&kName, &kPrice};
const rt::Layout kLayout{"TST", "TST", 19, kFields, {}, {}, {}};

// A presenter that counts the control states it is sent, per control.
class CountingControls : public rt::HeadlessPresenter {
 public:
  using HeadlessPresenter::HeadlessPresenter;
  void setControl(rt::WindowId id, const rt::ControlProps& props) override {
    ++sent[props.number];
    HeadlessPresenter::setControl(id, props);
  }
  std::map<int, int> sent;  // written and read in the program thread
};

TEST(WindowModel, DisplayFormatsOnlyTheFieldsThatChanged) {
  useTestDefinitions();
  std::ostringstream transcript;
  CountingControls presenter{transcript};
  rt::Record record(kLayout);
  std::vector<std::string> log;
  rt::Program program(presenter, rt::Program::Options{true});
  program.start([&] {
    rt::Window w("test$TFORM", "P1$FORMWINDOW");
    const int name = w.byEquate("?Name"), amount = w.byEquate("?Amount");
    int formatted = 0;
    rt::Binding price = rt::bindField(record, kPrice, "@n10.2");
    price.display = [&formatted, shown = price.display] {
      ++formatted;
      return shown();
    };
    w.bind(name, rt::bindField(record, kName, "@s15"));
    w.bind(amount, std::move(price));
    record.setString(kName, "Smith");
    record.setDecimal(kPrice, rt::Decimal::read("2.5"));
    // Shows the window again and logs how often the amount was formatted and each
    // control sent since the last step, and what they show.
    int formattedBefore = 0;
    std::map<int, int> sentBefore;
    const auto step = [&](const std::string& what) {
      w.display();
      log.push_back(what + ": formatted " + std::to_string(formatted - formattedBefore) + ", sent " +
                    std::to_string(presenter.sent[name] - sentBefore[name]) + "/" +
                    std::to_string(presenter.sent[amount] - sentBefore[amount]) + ", shows \"" + w.text(name) +
                    "\" \"" + w.text(amount) + "\"");
      formattedBefore = formatted;
      sentBefore = presenter.sent;
    };
    struct Step {
      const char* what;
      std::function<void()> change;
    };
    const Step steps[] = {
        {"first", [] {}},
        {"unchanged", [] {}},
        {"name changed", [&] { record.setString(kName, "Jones"); }},
        {"amount changed", [&] { record.setDecimal(kPrice, rt::Decimal::read("3.75")); }},
        {"amount changed and back", [&] {
           record.setDecimal(kPrice, rt::Decimal::read("1"));
           w.display();
           record.setDecimal(kPrice, rt::Decimal::read("3.75"));
         }},
        {"text set by the program", [&] { w.setText(amount, "junk"); }},
    };
    w.open();
    while (w.accept()) {
      if (w.kind() == EventKind::OpenWindow)
        for (const Step& s : steps) {
          s.change();
          step(s.what);
        }
      // Typed as another text of the same amount: the field's bytes stay as they were.
      if (w.kind() == EventKind::Accepted && w.control() == amount) step("typed 3.750");
    }
  });
  ASSERT_TRUE(program.waitIdle(std::chrono::minutes(2)));
  const rt::WindowId id = presenter.latest();
  const int amount = presenter.definition(id)->byEquate("?Amount");
  rt::Event typed{EventKind::Edit, amount};
  typed.text = "3.750";
  typed.seq = presenter.controlSeq(id, amount);
  program.deliver(id, typed);
  ASSERT_TRUE(program.waitIdle(std::chrono::minutes(2)));
  program.deliver(id, rt::Event{EventKind::CloseWindow});
  program.wait();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "first: formatted 1, sent 1/1, shows \"Smith\" \"      2.50\"",
                     "unchanged: formatted 0, sent 0/0, shows \"Smith\" \"      2.50\"",
                     "name changed: formatted 0, sent 1/0, shows \"Jones\" \"      2.50\"",
                     "amount changed: formatted 1, sent 0/1, shows \"Jones\" \"      3.75\"",
                     "amount changed and back: formatted 2, sent 0/2, shows \"Jones\" \"      3.75\"",
                     "text set by the program: formatted 1, sent 0/2, shows \"Jones\" \"      3.75\"",
                     "typed 3.750: formatted 1, sent 0/1, shows \"Jones\" \"      3.75\"",
                 }));
}

}  // namespace
}  // namespace zt
