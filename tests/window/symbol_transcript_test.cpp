// The scripted presenter writes text in the symbol face as the characters it pictures.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/headless/headless_presenter.h"

namespace {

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
}

}  // namespace
