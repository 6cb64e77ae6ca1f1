/*
 * Checks how the resizer lays out a window's controls again after the window changes size, using
 * windows built in memory. The tests share one route: ResizerInit records the window's size and
 * its controls' places, setPosition on control 0 resizes the window, and ResizerApply moves the
 * controls, whose places are then compared with figures worked out by hand. Init has to come
 * before the resize, because the recorded size is the base for the scaling factors. The last test
 * takes the same route through a played scenario, where window events decide when Init and Apply
 * run. Each test builds its own window and ResizerData, so no layout carries over from one to
 * another.
 */
#include "shell/resizer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/headless/scenario.h"
#include "runtime/window/window.h"

namespace {

using rt::ControlKind;
using rt::Rect;

rt::ControlDef control(ControlKind kind, Rect at, std::string equate = "") {
  rt::ControlDef c;
  c.kind = kind;
  c.at = at;
  c.equate = std::move(equate);
  return c;
}

// A 200 x 100 window: a prompt, an entry, a list, a check box, a button near each edge
// and a menu with one item, which the resizer leaves alone.
std::shared_ptr<rt::WindowDef> formDef(Rect window = {0, 0, 200, 100}) {
  auto def = std::make_shared<rt::WindowDef>();
  def->label = "P1$WINDOW";
  def->title = "Resizable";
  def->resizable = true;
  def->at = window;
  // A control's number is its place in this list counted from 1, so inserting or reordering
  // entries changes the numbers the tests expect.
  def->controls = {
      control(ControlKind::Prompt, {10, 10, 30, 10}),                 // 1
      control(ControlKind::Entry, {50, 10, 100, 12}, "?Name"),        // 2
      control(ControlKind::List, {10, 30, 180, 40}, "?List"),         // 3
      control(ControlKind::Check, {10, 75, 40, 10}),                  // 4
      control(ControlKind::Button, {150, 85, 40, 12}, "?OkButton"),   // 5
      control(ControlKind::Button, {10, 85, 40, 12}, "?HelpButton"),  // 6
      control(ControlKind::Menu, {0, 0, 0, 0}),                       // 7
      control(ControlKind::Item, {0, 0, 0, 0}),                       // 8
      control(ControlKind::Radio, {100, 75, 30, 10}),                 // 9
  };
  // The index counts from 0 and the parent number from 1: controls[7] is control 8, the item, and
  // its parent is control 7, the menu.
  def->controls[7].parent = 7;
  return def;
}

// Control 0 stands for the window itself. Its x and y are kept, so a test that uses this changes
// the size alone.
Rect sized(const rt::Window& w, int width, int height) {
  Rect at = w.position(0);
  at.w = width;
  at.h = height;
  return at;
}

// Starts at 1 to leave out the window, so two snapshots can be equal although the window's own
// rectangle differs.
std::map<int, Rect> places(const rt::Window& w) {
  std::map<int, Rect> out;
  for (int n = 1; n <= w.lastControl(); ++n) out[n] = w.position(n);
  return out;
}

TEST(Resizer, RecordsControlsWithTheStrategiesOfTheirType) {
  rt::Window w(formDef());
  shell::ResizerData data;
  shell::ResizerInit(data, w, shell::kResizeByType);
  struct Expected {
    int control, position, size;
  };
  // In the size column 0 lets both dimensions scale, 2 holds the height and 3 holds both, as the
  // layouts in the next test show.
  const Expected expected[] = {
      {1, 0, 0},      {2, 0, 2},      {3, 0, 0}, {4, 0, 3},
      {5, 0x1010, 3}, {6, 0x1010, 3}, {9, 0, 3},  // 7 and 8, the menu and its item, are not kept
  };
  // Stops the test on a mismatch, since the loop below indexes data.controls by the expected count
  // and would read past a shorter list.
  ASSERT_EQ(data.controls.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(data.controls[i].control, expected[i].control);
    EXPECT_EQ(data.controls[i].position, expected[i].position) << "control " << expected[i].control;
    EXPECT_EQ(data.controls[i].size, expected[i].size) << "control " << expected[i].control;
    EXPECT_EQ(data.controls[i].initial, w.position(expected[i].control));
  }
  EXPECT_EQ(data.initial, (Rect{0, 0, 200, 100}));
  EXPECT_THROW(shell::ResizerInit(data, w, 1), std::invalid_argument);
  shell::ResizerFree(data);
  EXPECT_TRUE(data.controls.empty());
}

TEST(Resizer, ControlsFollowTheWindow) {
  struct Case {
    const char* what;
    int width, height;
    std::map<int, Rect> expected;
  };
  // Scaled values lose their fraction: at half size the check box's y is 75 x 0.5 = 37.5, which
  // gives 37. The OK button starts 200 - 150 = 50 from the right edge and 100 - 85 = 15 from the
  // bottom, so in a 100 x 50 window it lands at 50, 35.
  const Case cases[] = {
      {"twice as wide", 400, 100,
       {{1, {20, 10, 60, 10}},
        {2, {100, 10, 200, 12}},   // entries grow in width only
        {3, {20, 30, 360, 40}},    // lists grow
        {4, {20, 75, 40, 10}},     // check boxes keep their size
        {5, {350, 85, 40, 12}},    // keeps its distance from the right edge
        {6, {10, 85, 40, 12}},     // near the left edge: keeps x
        {9, {200, 75, 30, 10}}}},
      {"half the size", 100, 50,
       {{1, {5, 5, 15, 5}},
        {2, {25, 5, 50, 12}},
        {3, {5, 15, 90, 20}},
        {4, {5, 37, 40, 10}},
        {5, {50, 35, 40, 12}},     // keeps its distance from the bottom as well
        {6, {10, 35, 40, 12}},
        {9, {50, 37, 30, 10}}}},
      {"factors 1.5 and 0.7", 300, 70,
       {{1, {15, 7, 45, 7}},
        {2, {75, 7, 150, 12}},
        {3, {15, 21, 270, 28}},
        {4, {15, 52, 40, 10}},
        {5, {250, 55, 40, 12}},
        {6, {10, 55, 40, 12}},
        {9, {150, 52, 30, 10}}}},
  };
  for (const Case& c : cases) {
    // A new window for each case makes every expected layout start from 200 x 100 and not from the
    // case before.
    rt::Window w(formDef());
    shell::ResizerData data;
    shell::ResizerInit(data, w, shell::kResizeByType);
    w.setPosition(0, sized(w, c.width, c.height));
    shell::ResizerApply(data);
    for (const auto& [n, at] : c.expected) EXPECT_EQ(w.position(n), at) << c.what << ", control " << n;
    EXPECT_EQ(w.position(7), (Rect{})) << c.what;
    EXPECT_EQ(data.previous.w, c.width);
  }
}

TEST(Resizer, InitialSizeRestoresTheInitialLayoutExactly) {
  rt::Window w(formDef());
  const auto initial = places(w);
  shell::ResizerData data;
  shell::ResizerInit(data, w, shell::kResizeByType);
  // The last pair is the initial size. Exact equality holds only if places are computed from the
  // recorded layout: scaling from the current one would add up lost fractions, as x = 10 becomes
  // 16 at width 333 and would come back as 9.
  for (auto [width, height] : {std::pair{333, 77}, {123, 45}, {401, 299}, {200, 100}}) {
    w.setPosition(0, sized(w, width, height));
    shell::ResizerApply(data);
  }
  EXPECT_EQ(places(w), initial);
}

TEST(Resizer, MovingTheWindowMovesNoControl) {
  rt::Window w(formDef());
  shell::ResizerData data;
  shell::ResizerInit(data, w, shell::kResizeByType);
  w.setPosition(3, {1, 2, 3, 4});  // a place only the procedure gave it
  // Only x and y differ from the initial window. Had Apply laid the controls out again, the list
  // would be back at 10, 30 with size 180 x 40.
  w.setPosition(0, {40, 50, 200, 100});
  shell::ResizerApply(data);
  EXPECT_EQ(w.position(3), (Rect{1, 2, 3, 4}));
}

TEST(Resizer, EachPositionStrategy) {
  // One control at (40, 20) sized 60 x 10 in a 200 x 100 window made 400 x 200 (or only
  // wider), with the strategy set by hand.
  struct Case {
    int position, size, width, height;
    Rect expected;
  };
  using namespace shell::resize;
  // FixRight keeps the distance from the control's left side to the right edge: 200 - 40 = 160, so
  // x = 400 - 160 = 240. FixCentre keeps the distance to the window's middle: 100 - 40 = 60, so x
  // = 200 - 60 = 140. Both apply here only when the size is fixed; with size 0 the place simply
  // scales. A negative x is kept as it is, as 100 - 160 = -60 shows.
  const Case cases[] = {
      {Scale, 0, 400, 200, {80, 40, 120, 20}},
      {FixLeft | FixTop, 0, 400, 200, {40, 20, 120, 20}},
      {FixRight | FixBottom, 3, 400, 200, {240, 120, 60, 10}},
      {FixRight | FixBottom, 0, 400, 200, {80, 40, 120, 20}},
      {ScaleLeft | ScaleTop, 3, 400, 200, {40, 20, 60, 10}},
      {ScaleLeft | ScaleTop, 0, 400, 200, {80, 40, 120, 20}},
      {FixCentre | FixMiddle, 3, 400, 200, {140, 70, 60, 10}},
      {FixCentre | FixMiddle, 0, 400, 200, {80, 40, 120, 20}},
      {NearestEdge | NearestEdgeV, 3, 400, 200, {40, 20, 60, 10}},  // nearer the left and top
      {FixRight | FixTop, WidthFixed, 400, 200, {240, 20, 60, 20}},
      {FixRight | FixBottom, 3, 400, 100, {240, 20, 60, 10}},   // height unchanged: y stays
      {FixCentre, 3, 301, 100, {90, 20, 60, 10}},               // 150.5 - 60 = 90.5
      {FixRight, 3, 100, 100, {-60, 20, 60, 10}},              // shrunk past the control
  };
  for (const Case& c : cases) {
    auto def = std::make_shared<rt::WindowDef>();
    def->at = {0, 0, 200, 100};
    def->controls = {control(ControlKind::List, {40, 20, 60, 10})};
    rt::Window w(def);
    shell::ResizerData data;
    shell::ResizerInit(data, w, shell::kResizeByType);
    // Set after Init, which fills in the strategies for the control's type, and before Apply,
    // which uses them.
    data.controls[0].position = c.position;
    data.controls[0].size = c.size;
    w.setPosition(0, sized(w, c.width, c.height));
    shell::ResizerApply(data);
    EXPECT_EQ(w.position(1), c.expected) << "strategy " << std::hex << c.position << " size " << c.size
                                         << std::dec << " window " << c.width << " x " << c.height;
  }
}

TEST(Resizer, FactorsAreRoundedHalfUpToFourPlaces) {
  struct Case {
    int windowWidth, newWidth;
    Rect control, expected;
  };
  // The width shows the rounding: 3200 x 0.0313 = 100.16 gives 100, while 0.0312 would give 99. In
  // the last case the zero width must not be divided by; x and width become 0, and the height,
  // with its own factor, stays 10.
  const Case cases[] = {
      {300, 100, {3, 0, 300, 10}, {0, 0, 99, 10}},       // 0.3333: 3 x 0.3333 = 0.9999
      {3200, 100, {0, 0, 3200, 10}, {0, 0, 100, 10}},    // 0.03125 -> 0.0313, not 0.0312
      {0, 200, {10, 0, 50, 10}, {0, 0, 0, 10}},          // no initial width: factor 0
  };
  for (const Case& c : cases) {
    auto def = std::make_shared<rt::WindowDef>();
    def->at = {0, 0, c.windowWidth, 100};
    def->controls = {control(ControlKind::List, c.control)};
    rt::Window w(def);
    shell::ResizerData data;
    shell::ResizerInit(data, w, shell::kResizeByType);
    w.setPosition(0, sized(w, c.newWidth, 100));
    shell::ResizerApply(data);
    EXPECT_EQ(w.position(1), c.expected) << c.windowWidth << " -> " << c.newWidth;
  }
}

TEST(Resizer, ControlsDestroyedMeanwhileAreSkipped) {
  rt::Window w(formDef());
  shell::ResizerData data;
  shell::ResizerInit(data, w, shell::kResizeByType);
  // Destroyed after Init, so data still holds a record for control 3 when Apply runs. The others
  // must still be placed under their old numbers.
  w.destroyControl(3);
  w.setPosition(0, sized(w, 400, 200));
  EXPECT_NO_THROW(shell::ResizerApply(data));
  EXPECT_EQ(w.position(2), (Rect{100, 20, 200, 12}));
}

TEST(Resizer, FollowsTheUsersResizeThroughThePresenter) {
  std::vector<std::map<int, Rect>> seen;
  std::ostringstream transcript;
  // The second resize repeats the first size and the third returns to the initial one, so the run
  // covers a change, no change and a way back.
  const rt::Scenario scenario = rt::parseScenario(R"(
expect window "Resizable"
resize 400 200
resize 400 200
resize 200 100
close
expect exit 0
)",
                                                  "resize");
  const int rc = rt::runScenario(
      scenario,
      [&seen] {
        rt::Window w(formDef());
        w.open();
        // Declared outside the loop because the layout recorded at one event is needed at later
        // ones.
        shell::ResizerData data;
        while (w.accept()) {
          // The initial layout is taken when the window opens, ahead of the first Sized event;
          // Apply would otherwise have nothing to scale from.
          if (w.kind() == rt::EventKind::OpenWindow) shell::ResizerInit(data, w, shell::kResizeByType);
          if (w.kind() == rt::EventKind::Sized) {
            shell::ResizerApply(data);
            seen.push_back(places(w));
          }
        }
        shell::ResizerFree(data);
      },
      transcript);
  ASSERT_EQ(rc, 0) << transcript.str();
  // Each resize command must bring one Sized event, the repeated size included. The checks below
  // index seen, so a wrong count ends the test here.
  ASSERT_EQ(seen.size(), 3u) << transcript.str();
  EXPECT_EQ(seen[0].at(5), (Rect{350, 185, 40, 12}));
  EXPECT_EQ(seen[0].at(3), (Rect{20, 60, 360, 80}));
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2].at(5), (Rect{150, 85, 40, 12}));
  EXPECT_EQ(seen[2].at(3), (Rect{10, 30, 180, 40}));
}

}  // namespace
