// The scripted presenter writes text in the symbol face as the characters it pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "runtime/headless/headless_presenter.h"
#include "runtime/value/fonts.h"

namespace {

bool has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(HeadlessPresenter, SymbolFaceTextAsItsCharacters) {
  std::ostringstream out;
  rt::HeadlessPresenter p(out);
  rt::WindowOpening w;
  w.id = 1;
  w.props.title = "Marks";
  rt::ControlProps mark;
  mark.number = 1;
  mark.kind = rt::ControlKind::String;
  mark.font.name = "Symbol";
  mark.text = "\xB9";  // code-page byte set by the program
  rt::ControlProps root = mark;
  root.number = 2;
  root.text = "Ö";  // a caption from a definition, in UTF-8
  rt::ControlProps plain = mark;
  plain.number = 3;
  plain.font.name = "";
  plain.text = "Caf\xE9";
  w.controls = {mark, root, plain};
  p.openWindow(w);
  mark.text = "\xB3\xA3";
  p.setControl(1, mark);
  EXPECT_NE(out.str().find("#1 string \"≠\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("#2 string \"√\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("#3 string \"Caf\xE9\""), std::string::npos) << out.str();  // the code page as it is
  EXPECT_NE(out.str().find("text #1.1 \"≥≤\""), std::string::npos) << out.str();
  // Texts replaced stay among the texts shown until the next action, as they were shown.
  plain.text = "Tea";
  p.setControl(1, plain);
  for (const char* t : {"≠", "≥≤", "Caf\xE9", "Tea"}) EXPECT_TRUE(has(p.shownTexts(), t)) << t;
  p.forgetShown();
  EXPECT_EQ(p.shownTexts().size(), 4u);  // the title and what the three controls show now
  // Hidden with its text as it was: the transcript says so, and no change of text.
  plain.hidden = true;
  p.setControl(1, plain);
  const std::string t = out.str();
  EXPECT_NE(t.find("hide #1.3"), std::string::npos) << t;
  EXPECT_EQ(t.find("text #1.3"), t.rfind("text #1.3")) << t;
  EXPECT_TRUE(has(p.shownTexts(), "Tea"));  // shown until the next action
}

TEST(HeadlessPresenter, SymbolFaceByNameWhateverItsCaseAndBlanks) {
  const std::pair<const char*, bool> cases[] = {{"Symbol", true},   {"SYMBOL", true},  {" symbol ", true},
                                                {"Symbola", false}, {"Symbo", false},  {"", false},
                                                {"MS Sans Serif", false}};
  for (const auto& [face, symbol] : cases) EXPECT_EQ(rt::isSymbolFace(face), symbol) << face;
}

}  // namespace
