/*
 * Loads window definitions from JSON files and keeps them in a store shared by the whole program.
 * findDefinition looks a procedure up in the store and, on a miss, has its file loaded, parsed and
 * turned into one WindowDef per labelled structure. Controls nest in the JSON but end up in one
 * flat list, linked by parent numbers. Problems are reported as DefinitionError with the source
 * name in the message. One mutex guards the folder settings and the store.
 */
#include "runtime/window/definition.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/window/json_reader.h"

namespace rt {
namespace {

using nlohmann::json;

// One row ties a kind to its JSON name and its number; kindName, kindFromName and typeCode all
// search these rows.
struct KindInfo {
  ControlKind kind;
  const char* name;
  int code;  // 0: no number of its own
};

// The order matters: typeCode gives a kind without a number 100 plus its position here, so
// inserting or moving a row changes the codes of later rows.
constexpr std::array<KindInfo, 25> kKinds{{
    {ControlKind::Prompt, "prompt", 0},   {ControlKind::String, "string", 0},
    {ControlKind::Entry, "entry", 8},     {ControlKind::Text, "text", 0},
    {ControlKind::Spin, "spin", 16},      {ControlKind::Check, "check", 12},
    {ControlKind::Option, "option", 0},   {ControlKind::Radio, "radio", 21},
    {ControlKind::Button, "button", 9},   {ControlKind::Toolbar, "toolbar", 0},
    {ControlKind::List, "list", 0},       {ControlKind::Combo, "combo", 15},
    {ControlKind::DropList, "droplist", 0}, {ControlKind::Sheet, "sheet", 0},
    {ControlKind::Tab, "tab", 0},         {ControlKind::Group, "group", 0},
    {ControlKind::Panel, "panel", 0},     {ControlKind::Box, "box", 0},
    {ControlKind::Line, "line", 0},       {ControlKind::Image, "image", 0},
    {ControlKind::Region, "region", 0},   {ControlKind::Progress, "progress", 0},
    {ControlKind::Menubar, "menubar", 0}, {ControlKind::Menu, "menu", 19},
    {ControlKind::Item, "item", 20},
}};

using Reader = JsonReader<DefinitionError>;

// Empty parts are kept: "A||B" gives "A", "" and "B", and a closing bar adds an empty last part.
// An empty string gives one empty part, which is why readControl tests for it first.
std::vector<std::string> splitBars(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '|') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

void readColumns(Reader& r, ControlDef& c) {
  const json* v = r.get("columns");
  if (!v) return;
  if (!v->is_array()) r.fail("\"columns\" must be a list");
  for (size_t i = 0; i < v->size(); ++i) {
    // The path carries the column's position, counted from 0, so that a message can point at the
    // exact entry.
    Reader cr((*v)[i], r.path() + ".columns[" + std::to_string(i) + "]", r.source());
    ListColumn col;
    cr.str("header", col.header);
    cr.integer("width", col.width);
    cr.str("picture", col.picture);
    cr.boolean("icon", col.icon);
    cr.boolean("centred", col.centred);
    cr.boolean("right", col.right);
    cr.boolean("resizable", col.resizable);
    cr.str("headerAlign", col.headerAlign);
    if (!col.headerAlign.empty() && col.headerAlign != "left" && col.headerAlign != "centre" && col.headerAlign != "right")
      cr.fail("\"headerAlign\" is left, centre or right");
    cr.finish();
    c.columns.push_back(std::move(col));
  }
}

// Declared ahead because readControl and readControls call each other for nested controls.
void readControls(const json& list, const std::string& path, const std::string& source, int parent,
                  WindowDef& w);

// Appends one control and then everything nested in it. The parent is a control number counted
// from 1, with 0 for the window itself.
void readControl(const json& j, const std::string& path, const std::string& source, int parent, WindowDef& w) {
  Reader r(j, path, source);
  ControlDef c;
  c.parent = parent;
  std::string kind;
  r.str("kind", kind);
  auto k = kindFromName(kind);
  // Relies on fail not returning, since the next statement reads *k.
  if (!k) r.fail(kind.empty() ? "has no \"kind\"" : "has an unknown kind \"" + kind + "\"");
  c.kind = *k;
  r.str("equate", c.equate);
  r.str("text", c.text);
  r.rect("at", c.at);
  r.font("font", c.font);
  r.colour("colour", c.colour);
  r.str("picture", c.picture);
  r.str("tip", c.tip);
  r.str("help", c.help);
  r.str("icon", c.icon);
  r.str("cursor", c.cursor);
  r.str("use", c.use);
  r.boolean("hidden", c.hidden);
  r.boolean("disabled", c.disabled);
  r.boolean("readOnly", c.readOnly);
  r.boolean("default", c.isDefault);
  r.boolean("checked", c.checked);
  r.boolean("transparent", c.transparent);
  r.boolean("vscroll", c.vscroll);
  r.boolean("hscroll", c.hscroll);
  r.boolean("stretched", c.stretched);
  r.boolean("separator", c.separator);
  r.strings("flags", c.flags);
  readColumns(r, c);
  std::string choices;
  r.str("choices", choices);
  // Without this test a control with no choices would get a single empty one.
  if (!choices.empty()) c.choices = splitBars(choices);
  if (const json* range = r.get("range")) {
    // The size is tested before the elements are touched. Both ends must be whole numbers, and
    // equal ends such as [5, 5] are accepted.
    if (!range->is_array() || range->size() != 2 || !(*range)[0].is_number_integer() ||
        !(*range)[1].is_number_integer())
      r.fail("\"range\" must be [low, high]");
    c.low = (*range)[0].get<int>();
    c.high = (*range)[1].get<int>();
    if (c.low > c.high) r.fail("\"range\" has low above high");
  }
  r.integer("step", c.step);
  r.str("value", c.value);
  r.str("key", c.key);
  // Asked for before finish, like every other key, but not walked until the control itself is in
  // the list.
  const json* children = r.get("controls");
  r.finish();
  // The control goes in before its children, so the list is in depth-first order and a parent's
  // number is lower than its children's. Here c is moved from and must not be used again; children
  // points into the JSON, so it is unaffected.
  w.controls.push_back(std::move(c));
  // The count after the push is this control's own number: the first control is 1, and its two
  // childless children become 2 and 3, both with parent 1.
  const int self = w.count();
  if (children) readControls(*children, path + ".controls", source, self, w);
}

void readControls(const json& list, const std::string& path, const std::string& source, int parent,
                  WindowDef& w) {
  // Thrown directly because no Reader has been made for the list; each element gets its own in
  // readControl.
  if (!list.is_array()) throw DefinitionError(source + ": " + path + " must be a list of controls");
  for (size_t i = 0; i < list.size(); ++i)
    readControl(list[i], path + "[" + std::to_string(i) + "]", source, parent, w);
}

// The result is handed out as a shared pointer to const, so several users can hold one definition
// and none can alter it through that pointer.
std::shared_ptr<const WindowDef> readWindow(const json& j, const std::string& label, const std::string& source) {
  auto w = std::make_shared<WindowDef>();
  w->label = label;
  Reader r(j, label, source);
  r.str("title", w->title);
  r.rect("at", w->at);
  r.font("font", w->font);
  r.str("icon", w->icon);
  r.str("cursor", w->cursor);
  r.str("help", w->help);
  r.integer("timer", w->timer);
  r.str("wallpaper", w->wallpaper);
  r.boolean("tiled", w->tiled);
  r.boolean("systemMenu", w->systemMenu);
  r.boolean("resizable", w->resizable);
  r.boolean("maximizeBox", w->maximizeBox);
  r.boolean("minimizeBox", w->minimizeBox);
  r.boolean("maximized", w->maximized);
  r.boolean("centred", w->centred);
  r.boolean("modal", w->modal);
  if (const json* z = r.get("status")) {
    if (!z->is_array()) r.fail("\"status\" must be a list of zone widths");
    for (const auto& e : *z) {
      if (!e.is_number_integer()) r.fail("\"status\" must be a list of zone widths");
      w->statusZones.push_back(e.get<int>());
    }
  }
  r.strings("flags", w->flags);
  // A timer of 0 passes; a negative one is refused.
  if (w->timer < 0) r.fail("\"timer\" must not be negative");
  const json* controls = r.get("controls");
  r.finish();
  // Parent 0 marks these as top-level controls.
  if (controls) readControls(*controls, label + ".controls", source, 0, *w);
  return w;
}

// Guards gFolder, gStore and gMoreFolders; the functions below that touch them take it first.
std::mutex gStoreMutex;
std::string gFolder =
#ifdef ZANDREL_WINDOWS_DIR
    ZANDREL_WINDOWS_DIR;
#else
    "windows";
#endif
// Keyed by procedure name without any prefix up to the first '$', as findDefinition prepares it.
std::map<std::string, DefinitionFile> gStore;
std::vector<std::string> gMoreFolders;

}  // namespace

const char* kindName(ControlKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  // Reached for a kind that has no row, so callers must be ready for null.
  return nullptr;
}

std::optional<ControlKind> kindFromName(const std::string& name) {
  // The name must match exactly, including case: "Entry" is not found.
  for (const auto& k : kKinds)
    if (name == k.name) return k.kind;
  return std::nullopt;
}

int typeCode(ControlKind kind) {
  // Entry has its own number and gives 8; Prompt, at position 0, gives 100, and Text, at position
  // 3, gives 103. A kind without a row gives 0.
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i].kind == kind) return kKinds[i].code ? kKinds[i].code : 100 + static_cast<int>(i);
  return 0;
}

// Returns the control's number counted from 1, the same numbering as the parent links, and 0 when
// nothing matches. An empty equate finds nothing, although many controls may have none, and the
// first of several equal ones wins.
int WindowDef::byEquate(const std::string& equate) const {
  for (size_t i = 0; i < controls.size(); ++i)
    if (!equate.empty() && controls[i].equate == equate) return static_cast<int>(i) + 1;
  return 0;
}

namespace {

// The parser's own words without its exception's name: "at line 3, column 1: syntax error ...".
std::string parseDetail(const json::parse_error& e) {
  std::string text = e.what();
  // 12 is the length of "parse error "; the exception's name in front of it goes as well. A
  // message without these words is kept whole.
  if (const auto at = text.find("parse error "); at != std::string::npos) text.erase(0, at + 12);
  return text;
}

}  // namespace

DefinitionFile parseDefinitions(const std::string& jsonText, const std::string& sourceName) {
  if (jsonText.find_first_not_of(" \t\r\n") == std::string::npos) throw DefinitionError(sourceName + ": the file is empty");
  json doc;
  try {
    // A parse error placed past the last byte means that the parser ran out of text: for a text of
    // 10 bytes, position 11 is reported as a file cut short, position 10 as invalid JSON.
    doc = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    // A file that ends in the middle of a definition was most likely cut short in copying.
    if (e.byte > jsonText.size())
      throw DefinitionError(sourceName + ": the file is cut short (it ends in the middle of the definition)");
    throw DefinitionError(sourceName + ": not valid JSON: " + parseDetail(e));
  }
  DefinitionFile file;
  Reader top(doc, "(top)", sourceName);
  top.str("procedure", file.procedure);
  const json* structures = top.get("structures");
  top.finish();
  // The null test has to come first, as the others go through the pointer. A file that holds
  // nothing but reports passes and yields no windows.
  if (!structures || !structures->is_object() || structures->empty())
    top.fail("needs \"structures\" with at least one labelled structure");
  for (auto it = structures->begin(); it != structures->end(); ++it) {
    // Report structures share the file; the report engine reads them.
    if (it.value().is_object() && it.value().value("type", std::string()) == "report") continue;
    file.structures[it.key()] = readWindow(it.value(), it.key(), sourceName);
  }
  return file;
}

DefinitionFile loadDefinitionFile(const std::string& path) {
  std::error_code missing;
  // The error_code form keeps exists from throwing; a path that cannot be examined is reported as
  // missing too.
  if (!std::filesystem::exists(path, missing)) throw DefinitionError(path + ": the file is missing");
  // Binary mode keeps the bytes as they are on disk, with no translation of line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DefinitionError(path + ": the file cannot be read (" + std::strerror(errno) + ")");
  std::ostringstream text;
  text << in.rdbuf();
  return parseDefinitions(text.str(), path);
}

void setDefinitionFolder(const std::string& folder) {
  std::lock_guard lock(gStoreMutex);
  gFolder = folder;
  // Drops files loaded from the former folder so that the next lookup reads from the new one.
  // Definitions already handed out live on through their shared pointers.
  gStore.clear();
}

void addDefinitionFolder(const std::string& folder) {
  std::lock_guard lock(gStoreMutex);
  // The order of adding is the order of searching, and a folder already listed is not added again.
  // The store is not cleared, so files loaded earlier stay in use.
  if (std::find(gMoreFolders.begin(), gMoreFolders.end(), folder) == gMoreFolders.end()) gMoreFolders.push_back(folder);
}

std::string definitionFolder() {
  std::lock_guard lock(gStoreMutex);
  return gFolder;
}

std::shared_ptr<const WindowDef> findDefinition(const std::string& procedure, const std::string& label) {
  const auto dollar = procedure.find('$');
  // Drops everything up to the first '$': "A$B" is looked up as "B", and a name without one is
  // used whole.
  const std::string proc = dollar == std::string::npos ? procedure : procedure.substr(dollar + 1);
  // Held during loading as well, so two threads asking for the same procedure cannot both read its
  // file; other lookups wait meanwhile.
  std::lock_guard lock(gStoreMutex);
  auto it = gStore.find(proc);
  if (it == gStore.end()) {
    std::string path = gFolder + "/" + proc + "_RSC.json";
    // The main folder has priority, then the added ones in order; the search stops once path can
    // be opened. If none has the file, path still names the main folder, and that is the path the
    // error reports.
    for (const std::string& folder : gMoreFolders) {
      if (std::ifstream(path)) break;
      if (std::ifstream(folder + "/" + proc + "_RSC.json")) path = folder + "/" + proc + "_RSC.json";
    }
    // Loading finishes before anything is inserted, so a failure leaves no entry behind and the
    // next call tries the file again.
    it = gStore.emplace(proc, loadDefinitionFile(path)).first;
  }
  auto s = it->second.structures.find(label);
  // The file stays in the store even when the label is missing, so asking again does not read it
  // from disk.
  if (s == it->second.structures.end())
    throw DefinitionError(proc + "_RSC.json: has no structure \"" + label + "\"");
  return s->second;
}

}  // namespace rt
