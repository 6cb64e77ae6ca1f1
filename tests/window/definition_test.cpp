// Stored window definitions: every file in the program's windows folder loads, and a
// broken definition is refused with a message that says where.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/window/definition.h"
#include "tests/window/test_program.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Lists the .json files directly in a folder, without descending into subfolders. A missing folder
// gives an empty list, where directory_iterator would throw. The order is whatever the file system
// yields.
std::vector<fs::path> definitionFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".json") files.push_back(e.path());
  return files;
}

TEST(Definitions, EveryStoredDefinitionLoads) {
  const fs::path here = fs::path(ZANDREL_TESTS_DIR) / "window";
  std::vector<fs::path> files = definitionFiles(here / ".." / ".." / "windows");
  const auto own = definitionFiles(here / "windows");
  // The program's folder may be absent or empty, but the tests' own may not; otherwise a wrong
  // path would let the loop pass without loading anything.
  ASSERT_FALSE(own.empty());
  files.insert(files.end(), own.begin(), own.end());
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    rt::DefinitionFile d;
    // The assignment sits inside the assertion so that d stays usable below. A file that fails to
    // load ends the test there, with its path in the trace.
    ASSERT_NO_THROW(d = rt::loadDefinitionFile(f.string()));
    // For example, procedure "TPANEL" must come from "TPANEL_RSC.json".
    EXPECT_EQ(d.procedure + "_RSC.json", f.filename().string()) << "the file is named after its procedure";
    for (const auto& [label, w] : d.structures) {
      ASSERT_TRUE(w);
      // Control numbers start at 1 and parent 0 is the window itself. With every parent numbered
      // below its child, a walk in number order meets the holder first and parents cannot form a
      // loop.
      for (int n = 1; n <= w->count(); ++n) EXPECT_LT(w->control(n).parent, n) << label << " control " << n;
    }
  }
}

// Nested controls are numbered depth first in the order they are written; each knows
// the control that holds it.
TEST(Definitions, ControlsAreNumberedInDefinitionOrder) {
  useTestDefinitions();
  auto w = rt::findDefinition("test$TMENU", "P1$WINDOW");
  // Stops here on a wrong count, since the loop below asks for controls by number up to 11.
  ASSERT_EQ(w->count(), 11);
  const struct {
    int number;
    rt::ControlKind kind;
    int parent;
    const char* equate;
  } want[] = {
      {1, rt::ControlKind::Menubar, 0, ""},     {2, rt::ControlKind::Menu, 1, ""},
      {3, rt::ControlKind::Item, 2, "?About"},  {4, rt::ControlKind::Item, 2, ""},
      {5, rt::ControlKind::Item, 2, "?Exit"},   {6, rt::ControlKind::Toolbar, 0, ""},
      {7, rt::ControlKind::Button, 6, "?Names"}, {8, rt::ControlKind::Button, 6, "?Panel"},
      {9, rt::ControlKind::String, 0, "?Product"}, {10, rt::ControlKind::Button, 0, "?Ask"},
      {11, rt::ControlKind::Button, 0, "?Close"},
  };
  // Numbers run on through a nested group before its next sibling: the menu's items take 3 to 5,
  // so the toolbar is 6 and its buttons 7 and 8.
  for (const auto& c : want) {
    EXPECT_EQ(w->control(c.number).kind, c.kind) << c.number;
    EXPECT_EQ(w->control(c.number).parent, c.parent) << c.number;
    EXPECT_EQ(w->control(c.number).equate, c.equate) << c.number;
  }
  EXPECT_TRUE(w->control(4).separator);
  EXPECT_EQ(w->byEquate("?Close"), 11);
  // An unknown equate gives 0, which is no control's number, so callers can test for it.
  EXPECT_EQ(w->byEquate("?Missing"), 0);
  EXPECT_EQ(w->statusZones, (std::vector<int>{80, 60}));
  EXPECT_TRUE(w->tiled);

  // Found here without the "test$" prefix that the menu's name carries above.
  auto panel = rt::findDefinition("TPANEL", "P1$WINDOW");
  const rt::ControlDef& list = panel->control(panel->byEquate("?List"));
  // Must hold before columns[1] is read.
  ASSERT_EQ(list.columns.size(), 2u);
  EXPECT_EQ(list.columns[1].picture, "@n$-10.2");
  EXPECT_TRUE(list.columns[1].right);
  auto splash = rt::findDefinition("TPANEL", "P1$SPLASHWINDOW");
  EXPECT_EQ(splash->timer, 300);
  EXPECT_EQ(splash->control(2).font.colour, 0x00FF40);
  EXPECT_TRUE(splash->control(2).font.bold);
}

TEST(Definitions, TypeCodesOfTheKindsProceduresCompare) {
  const std::pair<rt::ControlKind, int> codes[] = {
      {rt::ControlKind::Entry, 8}, {rt::ControlKind::Button, 9}, {rt::ControlKind::Check, 12},
      {rt::ControlKind::Combo, 15}, {rt::ControlKind::Spin, 16}, {rt::ControlKind::Menu, 19},
      {rt::ControlKind::Item, 20}, {rt::ControlKind::Radio, 21}};
  // The numbers are written out because procedures compare against them; renumbering the kinds
  // must not change them.
  for (auto [kind, code] : codes) EXPECT_EQ(rt::typeCode(kind), code) << rt::kindName(kind);
  // These kinds have no fixed code to match, but theirs must not collide with a listed one, or a
  // comparison would take a list or prompt for another kind. The list holds the codes of the table
  // above plus 0, 1 and 34.
  for (auto k : {rt::ControlKind::Prompt, rt::ControlKind::List, rt::ControlKind::Image})
    for (int used : {0, 1, 8, 9, 12, 15, 16, 19, 20, 21, 34}) EXPECT_NE(rt::typeCode(k), used);
}

// Messages give the place as a path from the structure's label, with indexes from 0, unlike
// control numbers: "W.controls[0].controls[0]" is the first control inside the first. An empty
// "structures" is refused just as a missing one is.
TEST(Definitions, BrokenDefinitionsAreRefusedWithWhere) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {"{]", "f.json: not valid JSON: at line 1, column 2"},
      {"{\"structures\": {}}", "needs \"structures\""},
      {"{\"procedure\": \"X\"}", "needs \"structures\""},
      {"{\"structures\": {\"P1$WINDOW\": {\"titel\": \"x\"}}}", "P1$WINDOW has an unknown attribute \"titel\""},
      {"{\"structures\": {\"W\": {\"at\": [1]}}}", "W \"at\" must be [x, y, w, h]"},
      {"{\"structures\": {\"W\": {\"timer\": \"3\"}}}", "\"timer\" must be a whole number"},
      {"{\"structures\": {\"W\": {\"timer\": -1}}}", "\"timer\" must not be negative"},
      {"{\"structures\": {\"W\": {\"controls\": [{\"text\": \"a\"}]}}}", "W.controls[0] has no \"kind\""},
      {"{\"structures\": {\"W\": {\"controls\": [{\"kind\": \"knob\"}]}}}", "unknown kind \"knob\""},
      {"{\"structures\": {\"W\": {\"controls\": [{\"kind\": \"group\", \"controls\": [{\"kind\": \"entry\", "
       "\"hidden\": 1}]}]}}}",
       "W.controls[0].controls[0] \"hidden\" must be true or false"},
      {"{\"structures\": {\"W\": {\"controls\": [{\"kind\": \"spin\", \"range\": [9, 1]}]}}}", "low above high"},
      {"{\"structures\": {\"W\": {\"font\": {\"colour\": \"red\"}}}}", "W.font \"colour\" must be \"#RRGGBB\""},
      {"{\"structures\": {\"W\": {\"controls\": [{\"kind\": \"list\", \"columns\": [{\"with\": 3}]}]}}}",
       "W.controls[0].columns[0] has an unknown attribute \"with\""},
  };
  for (const auto& c : cases) {
    try {
      // The second argument is the name the messages use for the source; no file is opened under
      // it.
      rt::parseDefinitions(c.json, "f.json");
      // Reached only if the broken text was accepted; without it such a case would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const rt::DefinitionError& e) {
      // Looks for the expected words anywhere in the message, so a case need not repeat the whole
      // of it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Definitions, MissingFileOrLabelIsAnError) {
  useTestDefinitions();
  EXPECT_THROW(rt::findDefinition("test$NOSUCH", "P1$WINDOW"), rt::DefinitionError);
  try {
    // This procedure's file exists, as the numbering test uses its "P1$WINDOW", so the error must
    // come from the label and has to name it.
    rt::findDefinition("test$TMENU", "P1$FORMWINDOW");
    ADD_FAILURE();
  } catch (const rt::DefinitionError& e) {
    EXPECT_NE(std::string(e.what()).find("has no structure \"P1$FORMWINDOW\""), std::string::npos);
  }
}

}  // namespace
}  // namespace zt
