// The match type, upper limit and action windows, driven as the user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "shell/qbe.h"
#include "tests/shell/qbe_fixture.h"

namespace {

using namespace shell;
using qbe_fixture::QbeTest;
using rt::Rect;

class QbeWindows : public QbeTest {};

TEST_F(QbeWindows, MatchTypeWindowIsCutDownToTheKind) {
  struct Case {
    int kind;
    const char* title;
    std::vector<int> shown;
    Rect window, group, ok;
    int lifted = -1, liftedY = 0;  // a radio moved up into a hidden block's place
  };
  // The full window: 165 x 238, the group 153 x 208 at 6,4, OK at 65,218; the widest
  // radio ("Outside range ...") is 141 wide at x 12.
  const Case cases[] = {
      {0, "Match Type for ...", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
       {0, 0, 165, 238}, {6, 4, 153, 208}, {65, 218, 45, 14}},
      {kKindString, "Match Type for STRING Field", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {0, 25, 165, 187}, {6, 4, 153, 157}, {65, 167, 45, 14}},
      {kKindNumber, "Match Type for NUMBER Field", {0, 1, 2, 3, 4, 5, 6, 7, 8},
       {0, 46, 165, 145}, {6, 4, 153, 115}, {65, 125, 45, 14}},
      {kKindPicture, "Match Type for PICTURE Field", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {0, 34, 165, 169}, {6, 4, 153, 139}, {65, 149, 45, 14}},
      {kKindDate, "Match Type for DATE Field", {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17},
       {0, 21, 165, 196}, {6, 4, 153, 166}, {65, 176, 45, 14}, LOC_MATCHTYPE_EQMTH, 119},
      // Narrowed to "Does not contain this", 97 wide: 44 units less.
      {kKindText, "Match Type for TEXT Field", {0, 1, 2, 9, 10, 11, 12},
       {22, 55, 121, 127}, {6, 4, 109, 97}, {21, 107, 45, 14}, LOC_MATCHTYPE_BEGINSWITH, 59},
      // Three radios, narrowed to "Does not equal this", 89 wide.
      {kKindCheck, "Match Type for CHECK Field", {0, 1, 2},
       {26, 79, 113, 79}, {6, 4, 101, 49}, {13, 59, 45, 14}},
      {kKindOption, "Match Type for OPTION Field", {0, 1, 2},
       {26, 79, 113, 79}, {6, 4, 101, 49}, {13, 59, 45, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    seen.clear();
    int result = -2;
    ASSERT_EQ(run("expect active \"" + std::string(c.title) + "\"\nclose\n",
                  [&] { result = PickMatchType(c.kind, LOC_MATCHTYPE_EQUALS); }),
              0)
        << transcript;
    EXPECT_EQ(result, -1);  // the close box
    const auto& w = window(c.title);
    std::vector<int> shown;
    for (int t = 0; t < kMatchTypes; ++t)
      if (!props(w, "?" + std::string(MatchTypeName(t))).hidden) shown.push_back(t);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(w.props.at, c.window);
    EXPECT_EQ(props(w, "?LOC:MATCHTYPE").at, c.group);
    EXPECT_EQ(props(w, "?OkButton").at, c.ok);
    EXPECT_EQ(props(w, "?CancelButton").at, (Rect{c.ok.x + 49, c.ok.y, 45, 14}));
    if (c.lifted >= 0) {
      EXPECT_EQ(props(w, "?" + std::string(MatchTypeName(c.lifted))).at.y, c.liftedY);
    }
    EXPECT_EQ(w.focus, control(w, "?LOC:MATCHTYPE:EQUALS"));  // the current type has the focus
  }
}

TEST_F(QbeWindows, MatchTypeChosenOrCancelled) {
  struct Case {
    const char* scenario;
    int result;
  };
  const Case cases[] = {
      {"press \"Does not equal this\"\npress \"OK\"\n", LOC_MATCHTYPE_NOTEQUALS},
      {"press \"In this year + month\"\npress \"OK\"\n", LOC_MATCHTYPE_EQYRMTH},
      {"press \"OK\"\n", LOC_MATCHTYPE_EQUALS},  // the current type stays
      {"press \"Ends with this\"\npress \"Cancel\"\n", -1},
      {"press \"Ends with this\"\nclose\n", -1},
  };
  for (const Case& c : cases) {
    int result = -2;
    ASSERT_EQ(run(c.scenario, [&] { result = PickMatchType(kKindDate + 99, LOC_MATCHTYPE_EQUALS); }), 0)
        << transcript;
    EXPECT_EQ(result, c.result) << c.scenario;
  }
  // A radio the kind does not offer cannot be chosen.
  EXPECT_EQ(run("press \"Begins with this\"\n", [] { PickMatchType(kKindCheck, 0); }), 1);
  EXPECT_NE(transcript.find("hidden"), std::string::npos) << transcript;
}

TEST_F(QbeWindows, UpperLimitBelowTheLowerIsRefusedWithABeep) {
  std::string upper = "0";
  int result = -1;
  ASSERT_EQ(run(R"(
expect active "Enter Upper Limit"
type "20" into "Upper Limit:"
expect beeps 1
press "OK"
expect active "Enter Upper Limit"
type "25" into "Upper Limit:"
expect beeps 2
type "25.5" into "Upper Limit:"
press "OK"
expect no window "Enter Upper Limit"
expect beeps 2
)",
                [&] { result = EnterLimits("25", upper, "@n9.2"); }),
            0)
      << transcript;
  EXPECT_EQ(result, 1);
  EXPECT_EQ(upper, "25.5");
  // On opening the upper limit, being below, started equal to the lower.
  const auto& w = window("Enter Upper Limit");
  EXPECT_EQ(rt::trim(props(w, "?LowerLimit").text), "25.00");
  EXPECT_TRUE(props(w, "?LowerLimit").readOnly);
}

TEST_F(QbeWindows, UpperLimitCases) {
  struct Case {
    std::string lower, upper, picture, scenario;
    int result;
    std::string after;  // the upper limit variable afterwards
    int beeps;
  };
  const std::string march15 = std::to_string(rt::makeDate(3, 15, 1990));
  const std::string march16 = std::to_string(rt::makeDate(3, 16, 1990));
  const Case cases[] = {
      // Texts compare in capitals: "a" is below "B" whatever its case.
      {"B", "", "@s15", "type \"a\" into \"Upper Limit:\"\ntype \"d\" into \"Upper Limit:\"\npress \"OK\"\n", 1, "d",
       1},
      // A text that reads as no number: compared as texts, "10" is below "9".
      {"9", "x", "@s15", "type \"10\" into \"Upper Limit:\"\npress \"Cancel\"\n", 0, "x", 1},
      // An upper limit above the lower is kept as it was.
      {"B", "K", "@s15", "press \"OK\"\n", 1, "K", 0},
      {"B", "K", "@s15", "close\n", 0, "K", 0},
      // Started equal to the lower limit and never typed over: OK refuses it just the same.
      {"25", "0", "@n9.2", "press \"OK\"\nexpect active \"Enter Upper Limit\"\npress \"Cancel\"\n", 0, "0", 1},
      {"B", "B", "@s15", "press \"OK\"\ntype \"C\" into \"Upper Limit:\"\npress \"OK\"\n", 1, "C", 1},
      // Dates are day numbers shown through the field's picture.
      {march15, "0", "@d2", "type \"03/16/1990\" into \"Upper Limit:\"\npress \"OK\"\n", 1, march16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    std::string upper = c.upper;
    int result = -1;
    ASSERT_EQ(run(c.scenario + "expect beeps " + std::to_string(c.beeps) + "\n",
                  [&] { result = EnterLimits(c.lower, upper, c.picture); }),
              0)
        << transcript;
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(upper, c.after);
  }
}

TEST_F(QbeWindows, ActionWindowWithAndWithoutTags) {
  int result = -1;
  // No tag table: Edit without a window.
  ASSERT_EQ(run("", [&] { result = AskQbeAction(0, 7, 0, 0); }), 0) << transcript;
  EXPECT_EQ(result, kQbeEdit);
  EXPECT_TRUE(seen.empty());

  // Nothing tagged: no Unselect, Cancel in its place, the window a step narrower.
  ASSERT_EQ(run("expect ?UnselectButton hidden\npress \"Cancel\"\n", [&] { result = AskQbeAction(1, 0, 0, 0); }), 0)
      << transcript;
  EXPECT_EQ(result, kQbeCancel);
  const auto& w = window("Begin Search");
  EXPECT_EQ(props(w, "?CancelButton").at, (Rect{106, 36, 45, 14}));
  EXPECT_EQ(w.props.at, (Rect{24, 0, 159, 56}));
  EXPECT_EQ(w.focus, control(w, "?EditButton"));

  struct Case {
    const char* scenario;
    int result;
  };
  for (const Case& c : {Case{"press \"Edit\"\n", kQbeEdit}, Case{"press \"Select\"\n", kQbeSelect},
                        Case{"press \"Unselect\"\n", kQbeUnselect}, Case{"press \"Cancel\"\n", kQbeCancel},
                        Case{"close\n", kQbeCancel}}) {
    seen.clear();
    ASSERT_EQ(run(c.scenario, [&] { result = AskQbeAction(1, 12, 0, 0); }), 0) << transcript;
    EXPECT_EQ(result, c.result) << c.scenario;
    EXPECT_EQ(window("Begin Search").props.at, (Rect{0, 0, 208, 56}));
  }
}

}  // namespace
