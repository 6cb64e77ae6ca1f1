/*
 * Holds the test windows as one JSON text and hands each out by its label as a parsed definition.
 * The text is parsed in full on the first request, and later requests only look up the result, so
 * tests share the same read-only definitions. Tests depend on the details written here: the help
 * key test finds its window by the title "Customer Form", expects the help id "CustomerHelp", and
 * checks that the first list column centres its heading over right-aligned cells while the second
 * falls back to the left. A change to a title, an id or an alignment therefore has to be made in
 * those tests too.
 */
#include <map>

#include "tests/qt/qt_fixture.h"

namespace rt::qt::test {
namespace {

// A form with an entry, a check box, options, a list, a sheet, buttons and a spin box; a menu window
// with a menu bar and a tool bar; and a small window another thread opens.
constexpr const char* kFixtures = R"({
  "procedure": "QTFIXTURE",
  "structures": {
    "FORM": {
      "title": "Customer Form",
      "at": [20, 20, 220, 150],
      "help": "CustomerHelp",
      "font": {"name": "MS Sans Serif", "size": 8},
      "status": [60, -1],
      "controls": [
        {"kind": "prompt", "text": "&Name:", "at": [8, 10, 30, 10]},
        {"kind": "entry", "equate": "?Name", "at": [40, 8, 100, 12], "picture": "@s20"},
        {"kind": "check", "equate": "?Active", "text": "Active", "at": [150, 8, 60, 12]},
        {"kind": "option", "equate": "?Kind", "text": "Kind", "at": [8, 26, 100, 36], "controls": [
          {"kind": "radio", "text": "Person", "value": "P", "at": [14, 36, 60, 10]},
          {"kind": "radio", "text": "Company", "value": "C", "at": [14, 48, 60, 10]}
        ]},
        {"kind": "list", "equate": "?List", "at": [114, 26, 100, 60], "vscroll": true, "columns": [
          {"header": "Code", "width": 30, "right": true, "headerAlign": "centre"}, {"header": "Name", "width": 60}
        ]},
        {"kind": "sheet", "equate": "?Sheet", "at": [8, 66, 100, 50], "controls": [
          {"kind": "tab", "text": "One", "controls": [
            {"kind": "string", "equate": "?OnFirst", "text": "first page", "at": [14, 86, 80, 10]}
          ]},
          {"kind": "tab", "text": "Two", "controls": [
            {"kind": "string", "equate": "?OnSecond", "text": "second page", "at": [14, 86, 80, 10]}
          ]}
        ]},
        {"kind": "button", "equate": "?Ok", "text": "&OK", "at": [114, 124, 45, 14], "default": true},
        {"kind": "button", "equate": "?Cancel", "text": "Cancel", "at": [166, 124, 45, 14]},
        {"kind": "spin", "equate": "?Ext", "picture": "@P###P", "range": [0, 999], "at": [150, 92, 40, 12]},
        {"kind": "box", "equate": "?ButtonBox", "at": [110, 120, 105, 22]}
      ]
    },
    "MENU": {
      "title": "Main Menu",
      "at": [0, 0, 200, 100],
      "centred": true,
      "font": {"name": "Arial", "size": 10, "bold": true},
      "controls": [
        {"kind": "menubar", "controls": [
          {"kind": "menu", "text": "&File", "controls": [
            {"kind": "item", "equate": "?Exit", "text": "E&xit"}
          ]}
        ]},
        {"kind": "toolbar", "at": [0, 0, 200, 20], "controls": [
          {"kind": "button", "equate": "?Tool", "tip": "Go right", "icon": "ArrowRight", "at": [2, 2, 18, 16]}
        ]},
        {"kind": "button", "equate": "?Form", "text": "&Form", "at": [10, 40, 50, 14]},
        {"kind": "string", "text": "Symbols", "at": [70, 40, 50, 10], "font": {"name": "Symbol", "size": 10}}
      ]
    },
    "PANEL": {
      "title": "Side Panel",
      "at": [240, 10, 120, 60],
      "controls": [
        {"kind": "button", "equate": "?Press", "text": "Press", "at": [10, 10, 50, 14]}
      ]
    }
  }
})";

}  // namespace

std::shared_ptr<const WindowDef> fixtureWindow(const std::string& label) {
  // A function-local static is initialised once even when several threads make the first call
  // together, which matters because tests call this from inside the program procedures they start.
  // If parsing throws, the static stays uninitialised and the next call parses again.
  static const DefinitionFile file = parseDefinitions(kFixtures, "fixture");
  // The label is the key under "structures", not the title: "FORM" gives the window titled
  // "Customer Form".
  return file.structures.at(label);
}

}  // namespace rt::qt::test
