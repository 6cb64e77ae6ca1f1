// What the scripted presenter keeps of the texts it showed: everything an "expect shown"
// can still ask for since the last action, and no more, however long the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/headless/headless_presenter.h"

namespace {

bool has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

rt::ListContents page(int first, int rows = 20) {
  rt::ListContents l;
  std::vector<rt::ListRow> page;
  for (int r = 0; r < rows; ++r) page.push_back(rt::ListRow{{"Name " + std::to_string(first + r), "City"}});
  l.rows = std::move(page);
  l.selected = 1;
  return l;
}

class ShownTexts : public testing::Test {
 protected:
  ShownTexts() {
    rt::WindowOpening w;
    w.id = 1;
    w.props.title = "Names";
    w.props.status = {"Ready"};
    prompt.number = 1;
    prompt.kind = rt::ControlKind::Prompt;
    prompt.text = "Locate:";
    w.controls = {prompt};
    p.openWindow(w);
    p.setList(1, 2, page(1));
  }
  std::ostringstream out;
  rt::HeadlessPresenter p{out};
  rt::ControlProps prompt;
};

// Every way a text leaves the screen keeps it among the texts shown until the driver
// forgets them at the next action; what is still on screen stays findable after that.
TEST_F(ShownTexts, KeptUntilTheNextActionWhateverTookThemAway) {
  p.forgetShown();
  rt::WindowProps props;
  props.title = "Names (tagged)";
  props.status = {"Busy"};
  p.setWindow(1, props);
  rt::ControlProps changed = prompt;
  changed.text = "Find:";
  p.setControl(1, changed);
  changed.hidden = true;
  p.setControl(1, changed);
  p.setList(1, 2, page(21));
  rt::WindowOpening dialog;
  dialog.id = 2;
  dialog.props.title = "Confirm";
  p.openWindow(dialog);
  p.closeWindow(2);

  const auto shown = p.shownTexts();
  for (const char* t : {"Names", "Ready", "Locate:", "Names (tagged)", "Busy", "Find:", "Name 1", "Name 21", "Confirm"})
    EXPECT_TRUE(has(shown, t)) << t;

  p.forgetShown();
  const auto after = p.shownTexts();
  for (const char* t : {"Names (tagged)", "Busy", "Name 21", "Name 40"}) EXPECT_TRUE(has(after, t)) << t;
  for (const char* t : {"Names", "Locate:", "Find:", "Name 1", "Confirm"}) EXPECT_FALSE(has(after, t)) << t;
}

// A long run keeps what one action showed: with an action before each page, the page it
// replaced; texts shown again and again between two actions are kept once.
TEST_F(ShownTexts, StayBoundedOverALongRun) {
  const size_t onScreen = 3 + 40;  // title, status, prompt and the page's cells
  size_t most = 0;
  for (int n = 1; n <= 5000; ++n) {
    p.forgetShown();
    p.setList(1, 2, page(1 + 20 * n));
    if (n % 500 == 0) most = std::max(most, p.shownTexts().size());
  }
  EXPECT_LE(most, onScreen + 21);

  p.forgetShown();
  rt::ControlProps progress = prompt;
  for (int n = 0; n < 5000; ++n) {
    p.setList(1, 2, page(n % 2 ? 1 : 21));
    progress.text = std::to_string(n % 100) + "%";
    p.setControl(1, progress);
  }
  // Kept: the page shown at the action, both pages' names, "City", the prompt's first
  // text and the hundred percentages.
  EXPECT_LE(p.shownTexts().size(), onScreen + 20 + 40 + 1 + 1 + 100);
}

// Whatever pages came before, the list holds exactly the rows last sent, and the rows it
// replaced are among the texts shown.
TEST_F(ShownTexts, ListHoldsTheRowsLastSentAndTheRowsReplacedStayShown) {
  struct Step {
    int first, rows, cells;
  };
  const Step steps[] = {{100, 20, 3}, {200, 3, 1}, {300, 25, 5}, {400, 1, 2}, {500, 20, 2}, {600, 0, 0}, {700, 7, 4}};
  std::string replaced = "Name 1";  // a cell of the rows the step replaces
  for (const Step& s : steps) {
    p.forgetShown();
    rt::ListContents l;
    std::vector<rt::ListRow> page;
    for (int r = 0; r < s.rows; ++r) {
      rt::ListRow row;
      for (int c = 0; c < s.cells; ++c)
        row.cells.push_back("Cell " + std::to_string(s.first + r) + "." + std::to_string(c));
      row.icons.assign(static_cast<size_t>(r % 3), r);
      row.marked = r % 2 == 1;
      page.push_back(row);
    }
    l.rows = std::move(page);
    p.setList(1, 2, l);
    ASSERT_TRUE(p.window(1));
    EXPECT_EQ(p.window(1)->lists.at(2).rows, l.rows) << s.first;
    if (!replaced.empty()) {
      EXPECT_TRUE(has(p.shownTexts(), replaced)) << s.first;
    }
    replaced = s.rows && s.cells ? l.rows[0].cells[0] : "";
  }
}

// Windows opened and closed between two actions each keep their texts until the next
// action, however many closed; then they are gone, and a long run keeps none of them.
TEST_F(ShownTexts, WindowsClosedBetweenTwoActionsKeepTheirTextsUntilTheNext) {
  const auto dialog = [this](int n) {
    rt::WindowOpening w;
    w.id = 100 + n;
    w.props.title = "Dialog " + std::to_string(n);
    rt::ControlProps text = prompt;
    text.text = "Text " + std::to_string(n);
    w.controls = {text};
    p.openWindow(w);
    p.setList(w.id, 2, page(1000 * n, 1));
    p.closeWindow(w.id);
  };
  for (int round = 0; round < 50; ++round) {
    p.forgetShown();
    const int closed = round % 2 ? 40 : 3;  // more and fewer than are kept unfolded
    for (int n = 0; n < closed; ++n) dialog(n);
    if (round > 1) continue;
    const auto shown = p.shownTexts();
    for (int n = 0; n < closed; ++n)
      for (const std::string t : {"Dialog ", "Text ", "Name "})
        EXPECT_TRUE(has(shown, t + std::to_string(t == "Name " ? 1000 * n : n))) << t << n << " of " << closed;
  }
  p.forgetShown();
  const auto after = p.shownTexts();
  EXPECT_FALSE(has(after, "Dialog 0"));
  EXPECT_LE(after.size(), 3u + 40u);  // what the list's window shows
}

// Windows of one definition share its control definitions; a control made or destroyed
// in one window changes that window's alone, and a control destroyed before its window
// opened is not among its definitions.
TEST(HeadlessPresenterDefinitions, AControlMadeOrDestroyedChangesItsWindowAlone) {
  auto def = std::make_shared<rt::WindowDef>();
  for (int n = 1; n <= 3; ++n) {
    rt::ControlDef c;
    c.kind = rt::ControlKind::Button;
    c.text = "Button " + std::to_string(n);
    def->controls.push_back(c);
  }
  std::ostringstream out;
  rt::HeadlessPresenter p(out);
  const auto open = [&](rt::WindowId id, std::vector<int> numbers) {
    rt::WindowOpening w;
    w.id = id;
    w.def = def;
    for (int n : numbers) {
      rt::ControlProps c;
      c.number = n;
      c.kind = rt::ControlKind::Button;
      w.controls.push_back(c);
    }
    p.openWindow(w);
  };
  open(1, {1, 2, 3});
  open(2, {1, 2, 3});
  open(3, {1, 3});
  rt::ControlDef made;
  made.kind = rt::ControlKind::Prompt;
  made.text = "Made";
  rt::ControlProps madeProps;
  madeProps.number = 4;
  p.createControl(1, made, madeProps);
  p.destroyControl(2, 1);

  const auto texts = [&](rt::WindowId id) {
    std::vector<std::string> t;
    const auto w = p.window(id);
    for (const auto& [n, d] : w->defs) t.push_back(std::to_string(n) + " " + d.text);
    return t;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(texts(1), (V{"1 Button 1", "2 Button 2", "3 Button 3", "4 Made"}));
  EXPECT_EQ(texts(2), (V{"2 Button 2", "3 Button 3"}));
  EXPECT_EQ(texts(3), (V{"1 Button 1", "3 Button 3"}));
  open(4, {1, 2, 3});
  EXPECT_EQ(texts(4), (V{"1 Button 1", "2 Button 2", "3 Button 3"}));
}

// Without a transcript to write, the presenter still keeps the state a driver reads.
TEST(HeadlessPresenterQuiet, KeepsTheStateWithoutATranscript) {
  std::ostream nowhere(nullptr);
  rt::HeadlessPresenter p(nowhere);
  rt::WindowOpening w;
  w.id = 7;
  w.props.title = "Names";
  p.openWindow(w);
  p.setList(7, 2, page(5, 3));
  EXPECT_EQ(p.latest(), 7);
  ASSERT_TRUE(p.window(7));
  EXPECT_EQ(p.window(7)->lists.at(2).rows.size(), 3u);
  EXPECT_EQ(p.window(7)->lists.at(2).rows[2].cells[0], "Name 7");
  EXPECT_TRUE(has(p.shownTexts(), "Name 6"));
  // A control's changes: its state as sent, the text it replaced among the texts shown.
  rt::ControlProps panel;
  panel.number = 3;
  panel.kind = rt::ControlKind::Prompt;
  panel.text = "Ann";
  p.setControl(7, panel);
  p.forgetShown();
  panel.text = "Bob";
  panel.disabled = true;
  p.setControl(7, panel);
  EXPECT_EQ(p.window(7)->controls.at(3).text, "Bob");
  EXPECT_TRUE(p.window(7)->controls.at(3).disabled);
  EXPECT_TRUE(has(p.shownTexts(), "Ann"));
  EXPECT_TRUE(has(p.shownTexts(), "Bob"));
}

}  // namespace
