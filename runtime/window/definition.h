// Window definitions as data: the structures of a procedure (its window, its progress
// window, ...) read from windows/<PROC>_RSC.json. Controls are kept flat in definition
// order so that a control's number is its index + 1 (0 is the window itself).
//
// The file:
//   { "procedure": "VORNA036",
//     "structures": { "P1$WINDOW": { window attributes, "controls": [ control, ... ] } } }
// Window attributes: title, at [x, y, w, h] (dialog units), font {name, size, bold,
// italic, underline, colour "#RRGGBB"}, icon, cursor, help, timer (hundredths),
// wallpaper, tiled, systemMenu, resizable, maximizeBox, minimizeBox, maximized, centred,
// modal, status [zone widths], flags [names].
// Control attributes: kind (see kindName), equate, text, at, font, colour, picture, tip,
// help, icon, cursor, use (the bound variable's label), hidden, disabled, readOnly,
// default, checked, transparent, vscroll, hscroll, stretched, separator, flags, columns
// [{header, width, picture, icon, centred, right, resizable, headerAlign}], choices "a|b|c",
// range [low, high], step, value (a radio's), key, and "controls" for the controls it
// holds (numbered after it, depth first). Unknown attributes are errors, so a misspelt
// one is reported rather than ignored. Structures with "type": "report" belong to the
// report engine and are skipped here.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

enum class ControlKind {
  Prompt,     // static label
  String,     // read-only text
  Entry,      // edit field with a picture
  Text,       // multi-line text box (memos)
  Spin,       // spin box with a low/high range
  Check,      // check box
  Option,     // radio group; its value is the chosen radio's value
  Radio,      // one choice of an Option
  Button,
  Toolbar,    // holds buttons along the top
  List,       // list over rows with columns
  Combo,      // editable combination box
  DropList,   // drop-down list of fixed choices
  Sheet,      // holds tabs
  Tab,        // one page of a sheet; the controls inside it hide with it
  Group,      // group frame
  Panel,
  Box,
  Line,
  Image,
  Region,     // invisible click area
  Progress,   // 0-100
  Menubar,
  Menu,
  Item,       // menu item (check items have the "check" flag)
};

// Name used in definitions ("entry", "button", ...); nullptr for an unknown kind.
const char* kindName(ControlKind kind);
std::optional<ControlKind> kindFromName(const std::string& name);
// The numeric control type the procedures compare against (8 entry, 9 button, 12 check,
// 15 combo, 16 spin, 19 menu, 20 item, 21 radio); kinds with no such number give 100 + their
// own ordinal so they never match one of those.
int typeCode(ControlKind kind);

// Position and size in dialog units; a missing width or height is 0 (the kind's default).
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// An RGB colour as 0xRRGGBB; -1 means the default colour.
using Colour = int;
constexpr Colour kDefaultColour = -1;

struct FontDef {
  std::string name;  // empty: inherited from the window
  int size = 0;      // points; 0: inherited
  bool bold = false, italic = false, underline = false;
  Colour colour = kDefaultColour;
  bool operator==(const FontDef&) const = default;
};

struct ListColumn {
  std::string header;
  int width = 0;        // dialog units
  std::string picture;  // formats the column's cells
  bool icon = false;    // the cell carries an icon number
  bool centred = false;
  bool right = false;
  bool resizable = false;
  // The heading's alignment: "left", "centre" or "right"; empty: the cells' alignment.
  std::string headerAlign;
  bool operator==(const ListColumn&) const = default;
};

struct ControlDef {
  ControlKind kind = ControlKind::Prompt;
  int parent = 0;  // number of the containing control (sheet, tab, group, toolbar, menu); 0 the window
  std::string equate;  // the control's field equate, e.g. "?OkButton"; may be empty
  std::string text;    // caption or initial text
  Rect at;
  FontDef font;
  Colour colour = kDefaultColour;  // background / fill
  std::string picture;             // display picture ("@s20", "@n$-10.2", ...)
  std::string tip;
  std::string help;
  std::string icon;
  std::string cursor;
  std::string use;  // the bound variable's label, e.g. "MAI:FIRSTNAME"
  bool hidden = false, disabled = false, readOnly = false;
  bool isDefault = false;  // default button (Enter)
  bool checked = false;    // check items and check boxes initially ticked
  bool transparent = false;
  bool vscroll = false, hscroll = false;
  bool stretched = false;  // image: scaled to the control
  bool separator = false;  // menu item drawn as a separator
  std::vector<std::string> flags;  // further flags kept by name for later use
  // Kind-specific:
  std::vector<ListColumn> columns;  // List
  std::vector<std::string> choices; // DropList, Combo ("a|b|c" split)
  int low = 0, high = 0;            // Spin range
  int step = 1;                     // Spin
  std::string value;                // Radio: the value the Option takes when it is chosen
  std::string key;                  // Item/Button: shortcut, e.g. "Ctrl+X"
};

struct WindowDef {
  std::string label;  // "P1$WINDOW"
  std::string title;
  Rect at;
  FontDef font;
  std::string icon;
  std::string cursor;
  std::string help;
  int timer = 0;  // hundredths of a second; 0 none
  std::string wallpaper;
  bool tiled = false;
  bool systemMenu = false, resizable = false, maximizeBox = false, minimizeBox = false;
  bool maximized = false, centred = false, modal = false;
  std::vector<int> statusZones;  // widths of the status bar's zones; empty: no status bar
  std::vector<std::string> flags;
  std::vector<ControlDef> controls;  // definition order; control n is controls[n - 1]

  const ControlDef& control(int number) const { return controls.at(static_cast<size_t>(number - 1)); }
  int count() const { return static_cast<int>(controls.size()); }
  // Number of the control with this equate ("?OkButton"), or 0.
  int byEquate(const std::string& equate) const;
};

// All structures of one procedure or module: label -> definition.
struct DefinitionFile {
  std::string procedure;
  std::map<std::string, std::shared_ptr<const WindowDef>> structures;
};

// A definition that cannot be read; what() names the file and the cause ("...: the file is
// missing", "is empty", "is cut short", "not valid JSON: at line 3, ...") or the JSON path
// of what is wrong in it.
class DefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

DefinitionFile parseDefinitions(const std::string& jsonText, const std::string& sourceName);
DefinitionFile loadDefinitionFile(const std::string& path);

// The folder of stored definitions. By default the source tree's windows/ folder; the
// program binary points it at its installed copy.
void setDefinitionFolder(const std::string& folder);
std::string definitionFolder();
// A further folder searched, after the main one, for procedures the main folder does not
// hold (tests keep their own windows beside the program's).
void addDefinitionFolder(const std::string& folder);
// The structure `label` of the procedure named "module$PROC" (or just "PROC"), read from
// <folder>/PROC_RSC.json once and kept. Throws DefinitionError when missing.
std::shared_ptr<const WindowDef> findDefinition(const std::string& procedure, const std::string& label);

}  // namespace rt
