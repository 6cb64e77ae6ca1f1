// Report definitions the tests print: an invoice-like report with every page band, a
// group with totals and several detail bands; a label sheet three across and ten down;
// and a report whose band is taller than its page.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/report/definition.h"
#include "runtime/report/layout.h"

namespace fixture {

// The flow tests compute their expected coordinates from these numbers, so moving a control or
// resizing a band here means changing them too. P2 fits 3 labels across, as 3 x 2625 = 7875 stays
// within 8500 and a fourth would need 10500, and 10 down, as 10 x 1000 fills the height: 30 a
// page. In P3 "Straddles" runs from 125 + 10 + 10800 = 10935 to 11235 and so crosses the paper's
// edge at 11000, while "Beyond" starts below it at 11635. P1$WINDOW lacks the report type, so the
// parser has to cope with such an entry among the reports.
inline const char* kDefinitions = R"json({
  "procedure": "TESTREP",
  "structures": {
    "P1$WINDOW": {"title": "Not a report", "at": [0, 0, 100, 50]},
    "P1$REPORT": {
      "type": "report",
      "at": [500, 1500, 7500, 8750],
      "font": {"name": "Arial", "size": 10},
      "header": {"at": [500, 500, 7500, 900], "controls": [
        {"kind": "field", "use": "NAME", "picture": "@s20", "at": [100, 100], "font": {"size": 14, "bold": true}},
        {"kind": "string", "text": "Page xxxxx of xxxxx", "at": [5000, 100]},
        {"kind": "pagenumber", "at": [7000, 100], "align": "right"}
      ]},
      "footer": {"at": [500, 10250, 7500, 406], "controls": [
        {"kind": "box", "at": [63, 31, 7396, 344], "outline": "#000000", "colour": "#0000A0", "rounded": true},
        {"kind": "field", "use": "NAME", "picture": "@s20", "at": [302, 52], "transparent": true,
         "font": {"size": 14, "bold": true, "colour": "#FFFFFF"}}
      ]},
      "form": {"at": [500, 500, 7500, 10000], "controls": [
        {"kind": "box", "at": [52, 42, 7417, 1354], "outline": "#0000FF", "colour": "#C6C6FF", "rounded": true}
      ]},
      "groups": [{"by": "GROUP",
        "header": {"at": [0, 0, 7500, 52], "controls": [
          {"kind": "box", "at": [31, 21, 10, 10], "outline": "#000000", "colour": "#000000"}]},
        "footer": {"at": [0, 0, 7500, 300], "controls": [
          {"kind": "string", "text": "Total", "at": [100, 50]},
          {"kind": "field", "use": "NAME", "picture": "@s20", "at": [1000, 50]},
          {"kind": "sum", "use": "AMOUNT", "picture": "@n-21.2", "at": [4000, 50, 2000, 200], "align": "decimal"}]}
      }],
      "details": [
        {"name": "detail", "at": [0, 0, 7500, 2000], "controls": [
          {"kind": "field", "use": "NAME", "picture": "@s20", "at": [100, 100]},
          {"kind": "field", "use": "AMOUNT", "picture": "@n-10.2", "at": [4000, 100, 2000, 200], "align": "decimal"},
          {"kind": "field", "use": "DATE", "picture": "@d1", "at": [7000, 100], "align": "right"},
          {"kind": "field", "use": "NAME", "picture": "@s30", "at": [100, 400, 500, 200], "equate": "?Clipped"},
          {"kind": "text", "use": "MEMO", "at": [100, 700, 2000, 600]},
          {"kind": "check", "use": "PAID", "value": "Y", "text": "Paid", "at": [3000, 700]},
          {"kind": "check", "use": "PAID", "anyText": true, "text": "Marked", "at": [3000, 1400]},
          {"kind": "image", "use": "LOGO", "at": [5000, 700, 500, 500], "equate": "?Logo"},
          {"kind": "line", "at": [0, 1900, 7400, 0]}
        ]},
        {"name": "note", "at": [0, 0, 7500, 300], "controls": [
          {"kind": "string", "text": "Note", "at": [100, 50], "font": {"italic": true}}
        ]}
      ]
    },
    "P2$REPORT": {
      "type": "report",
      "at": [250, 500, 8500, 10000],
      "groups": [{"by": "GroupValue"}],
      "details": [{"at": [0, 0, 2625, 1000], "controls": [
        {"kind": "field", "use": "COMPANY", "picture": "@s30", "at": [344, 115, 0, 156]},
        {"kind": "field", "use": "NAMELINE", "picture": "@s31", "at": [344, 302, 2323, 167]},
        {"kind": "field", "use": "ADDRESS", "picture": "@s30", "at": [344, 500, 0, 156]},
        {"kind": "field", "use": "CITYLINE", "picture": "@s30", "at": [344, 698]}
      ]}]
    },
    "P3$REPORT": {
      "type": "report",
      "at": [250, 125, 8250, 11000],
      "details": [{"name": "tall", "at": [10, 10, 8250, 12000], "controls": [
        {"kind": "string", "text": "Top", "at": [100, 100]},
        {"kind": "string", "text": "Straddles", "at": [100, 10800, 3000, 300]},
        {"kind": "string", "text": "Beyond", "at": [100, 11500]},
        {"kind": "field", "use": "MICR", "picture": "@s70", "at": [1427, 2958, 8000, 271],
         "font": {"name": "MICR 012 BT", "size": 18}}
      ]}]
    },
    "P4$REPORT": {
      "type": "report",
      "at": [250, 125, 8250, 11000],
      "details": [{"name": "check", "at": [10, 10, 8250, 3583], "controls": [
        {"kind": "line", "at": [42, 240, 7938, 0]},
        {"kind": "field", "use": "CHECKNAME", "picture": "@S30", "at": [1219, 302, 3313, 188], "font": {"size": 12, "bold": true}},
        {"kind": "field", "use": "CHECKNUMBER", "picture": "@S10", "at": [7000, 323], "font": {"size": 12}},
        {"kind": "field", "use": "ADDRESS", "picture": "@s30", "at": [1219, 479, 2625, 146]},
        {"kind": "field", "use": "CHECKDATE", "picture": "@D1", "at": [7000, 813], "align": "right"},
        {"kind": "string", "text": "Pay To The", "at": [292, 1031, 750, 156]},
        {"kind": "string", "text": "Order Of", "at": [292, 1188, 573, 167]},
        {"kind": "field", "use": "PAYTO", "picture": "@s30", "at": [1135, 1188, 4292, 229], "font": {"size": 12}},
        {"kind": "field", "use": "AMOUNT", "picture": "@n$*10.2", "at": [6990, 1188], "font": {"size": 12, "bold": true}},
        {"kind": "string", "text": "Pay Exactly", "at": [1135, 1458, 948, 229], "font": {"size": 12, "bold": true, "italic": true}},
        {"kind": "field", "use": "AMOUNT", "picture": "@n$*10.2", "at": [2104, 1458, 1021, 281], "font": {"size": 14, "bold": true, "italic": true}},
        {"kind": "string", "text": "Dollars And Cents ////////////////////////////////////////////////////////////////////////////", "at": [3125, 1490, 4604, 177], "font": {"size": 12, "bold": true, "italic": true}},
        {"kind": "string", "text": "SIGNATURE NOT REQUIRED", "at": [5156, 2000, 2323, 188], "font": {"size": 12, "bold": true}},
        {"kind": "string", "text": "Memo", "at": [250, 2292, 406, 208]},
        {"kind": "field", "use": "MEMO", "picture": "@S40", "at": [740, 2292, 3917, 208]},
        {"kind": "field", "use": "MICR", "picture": "@s70", "at": [1427, 2958, 8000, 271], "font": {"name": "MICR 012 BT", "size": 18}},
        {"kind": "line", "at": [21, 3385, 7979, 0]}
      ]}]
    }
  }
})json";

// Parses the definitions on the first call and keeps them for the rest of the run. Being inline,
// the function and its static are shared by the test files that include this header. Callers get a
// shared pointer to a const definition, so two reports printed from one label start from the same
// data and cannot change it through that pointer.
inline std::shared_ptr<const rt::report::ReportDef> report(const std::string& label) {
  static const auto all = rt::report::parseReportDefinitions(kDefinitions, "fixture");
  return all.at(label);
}

// One record's values, bound by name.
struct Record {
  // Values are text whatever their kind: an amount is "1234.5", a date a day number such as
  // "80000", an image its raw bytes. Names must match a control's "use" exactly, including case.
  std::map<std::string, std::string> values;
  // The returned function keeps a pointer to this record, not a copy of its values. A test can
  // therefore assign new values between two print() calls and the next band shows them. In return
  // the record must stay where it is and outlive whatever holds the source, which is why the tests
  // declare it before the report.
  rt::report::ValueSource source() {
    return [this](const std::string& name) {
      // Uses find, as operator[] would add an empty entry to the map for each unknown name asked
      // for.
      auto it = values.find(name);
      // An unbound name reads as empty text, so a test binds just the fields it looks at: the
      // label test sets COMPANY and NAMELINE and leaves ADDRESS and CITYLINE blank. The text is
      // returned as a copy, so replacing the values later does not touch what was already handed
      // out.
      return it == values.end() ? std::string() : it->second;
    };
  }
};

}  // namespace fixture
