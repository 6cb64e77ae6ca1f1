#include "runtime/report/definition.h"

#include <array>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt::report {
namespace {

using nlohmann::json;

// Reads one JSON object and refuses attributes it does not know, so that a misspelt
// attribute is reported rather than silently printed wrong.
class Reader {
 public:
  Reader(const json& j, std::string path, const std::string& source)
      : j_(j), path_(std::move(path)), source_(source) {
    if (!j_.is_object()) fail("is not an object");
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw ReportDefinitionError(source_ + ": " + path_ + " " + what);
  }
  const json* get(const char* key) {
    seen_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  void str(const char* key, std::string& out) {
    if (const json* v = get(key)) {
      if (!v->is_string()) fail(std::string("\"") + key + "\" must be a text");
      out = v->get<std::string>();
    }
  }
  void integer(const char* key, int& out) {
    if (const json* v = get(key)) {
      if (!v->is_number_integer()) fail(std::string("\"") + key + "\" must be a whole number");
      out = v->get<int>();
    }
  }
  void boolean(const char* key, bool& out) {
    if (const json* v = get(key)) {
      if (!v->is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
      out = v->get<bool>();
    }
  }
  void rect(const char* key, Rect& out) {
    const json* v = get(key);
    if (!v) return;
    if (!v->is_array() || v->size() < 2 || v->size() > 4) fail(std::string("\"") + key + "\" must be [x, y, w, h]");
    std::array<int, 4> n{};
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number_integer()) fail(std::string("\"") + key + "\" must hold whole numbers");
      n[i] = (*v)[i].get<int>();
    }
    if (n[2] < 0 || n[3] < 0) fail(std::string("\"") + key + "\" has a negative size");
    out = Rect{n[0], n[1], n[2], n[3]};
  }
  void colour(const char* key, Colour& out) {
    std::string s;
    str(key, s);
    if (s.empty()) return;
    if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      fail(std::string("\"") + key + "\" must be \"#RRGGBB\"");
    out = std::stoi(s.substr(1), nullptr, 16);
  }
  void font(const char* key, FontDef& out) {
    const json* v = get(key);
    if (!v) return;
    Reader r(*v, path_ + "." + key, source_);
    r.str("name", out.name);
    r.integer("size", out.size);
    r.boolean("bold", out.bold);
    r.boolean("italic", out.italic);
    r.boolean("underline", out.underline);
    r.colour("colour", out.colour);
    r.finish();
    if (out.size < 0 || out.size > 400) fail("has a font size out of range");
  }
  void finish() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key())) fail("has an unknown attribute \"" + it.key() + "\"");
  }
  const std::string& path() const { return path_; }
  const std::string& source() const { return source_; }

 private:
  const json& j_;
  std::string path_;
  const std::string& source_;
  std::set<std::string> seen_;
};

struct KindName {
  ControlKind kind;
  const char* name;
};
constexpr std::array<KindName, 9> kKinds{{
    {ControlKind::String, "string"}, {ControlKind::Field, "field"}, {ControlKind::Text, "text"},
    {ControlKind::PageNumber, "pagenumber"}, {ControlKind::Sum, "sum"}, {ControlKind::Check, "check"},
    {ControlKind::Box, "box"}, {ControlKind::Line, "line"}, {ControlKind::Image, "image"},
}};

struct AlignName {
  Align align;
  const char* name;
};
constexpr std::array<AlignName, 4> kAligns{{
    {Align::Left, "left"}, {Align::Right, "right"}, {Align::Centre, "centre"}, {Align::Decimal, "decimal"},
}};

struct PaperName {
  const char* name;
  PaperSize size;
};
constexpr std::array<PaperName, 3> kPapers{{
    {"letter", kLetter}, {"legal", kLegal}, {"envelope10", kEnvelope10},
}};

ControlDef readControl(const json& j, const std::string& path, const std::string& source) {
  Reader r(j, path, source);
  ControlDef c;
  std::string kind;
  r.str("kind", kind);
  bool known = false;
  for (const auto& k : kKinds)
    if (kind == k.name) c.kind = k.kind, known = true;
  if (!known) r.fail(kind.empty() ? "has no \"kind\"" : "has an unknown kind \"" + kind + "\"");
  std::string align;
  r.str("align", align);
  if (!align.empty()) {
    known = false;
    for (const auto& a : kAligns)
      if (align == a.name) c.align = a.align, known = true;
    if (!known) r.fail("has an unknown alignment \"" + align + "\"");
  }
  r.str("equate", c.equate);
  r.str("text", c.text);
  r.str("use", c.use);
  r.str("picture", c.picture);
  r.rect("at", c.at);
  r.font("font", c.font);
  r.boolean("transparent", c.transparent);
  r.colour("colour", c.colour);
  r.colour("outline", c.outline);
  r.boolean("rounded", c.rounded);
  r.integer("lineWidth", c.lineWidth);
  r.boolean("stretched", c.stretched);
  r.str("value", c.trueValue);
  r.boolean("hidden", c.hidden);
  r.finish();
  const bool needsUse = c.kind == ControlKind::Field || c.kind == ControlKind::Sum ||
                        c.kind == ControlKind::Image || c.kind == ControlKind::Check;
  if (needsUse && c.use.empty()) r.fail("needs \"use\", the name of the value it shows");
  if (c.lineWidth < 0) r.fail("has a negative \"lineWidth\"");
  return c;
}

BandDef readBand(const json& j, const std::string& path, const std::string& source) {
  Reader r(j, path, source);
  BandDef b;
  r.str("name", b.name);
  r.rect("at", b.at);
  if (const json* list = r.get("controls")) {
    if (!list->is_array()) r.fail("\"controls\" must be a list");
    for (size_t i = 0; i < list->size(); ++i)
      b.controls.push_back(readControl((*list)[i], path + ".controls[" + std::to_string(i) + "]", source));
  }
  r.finish();
  return b;
}

std::shared_ptr<const ReportDef> readReport(const json& j, const std::string& label, const std::string& source) {
  auto def = std::make_shared<ReportDef>();
  def->label = label;
  def->font = FontDef{"Arial", 10};
  Reader r(j, label, source);
  std::string type, paper = "letter";
  r.str("type", type);
  r.str("paper", paper);
  bool known = false;
  for (const auto& p : kPapers)
    if (paper == p.name) def->paper = p.size, known = true;
  if (!known) r.fail("has an unknown paper \"" + paper + "\"");
  r.boolean("landscape", def->landscape);
  if (def->landscape) std::swap(def->paper.width, def->paper.height);
  r.rect("at", def->area);
  r.font("font", def->font);
  if (def->font.size == 0) def->font.size = 10;
  if (def->font.name.empty()) def->font.name = "Arial";
  if (const json* b = r.get("header")) def->header = readBand(*b, label + ".header", source);
  if (const json* b = r.get("footer")) def->footer = readBand(*b, label + ".footer", source);
  if (const json* b = r.get("form")) def->form = readBand(*b, label + ".form", source);
  if (const json* groups = r.get("groups")) {
    if (!groups->is_array()) r.fail("\"groups\" must be a list");
    for (size_t i = 0; i < groups->size(); ++i) {
      const std::string path = label + ".groups[" + std::to_string(i) + "]";
      Reader g((*groups)[i], path, source);
      GroupDef group;
      g.str("by", group.by);
      if (const json* b = g.get("header")) group.header = readBand(*b, path + ".header", source);
      if (const json* b = g.get("footer")) group.footer = readBand(*b, path + ".footer", source);
      g.finish();
      if (group.by.empty()) g.fail("needs \"by\", the value the group breaks on");
      def->groups.push_back(std::move(group));
    }
  }
  const json* details = r.get("details");
  r.finish();
  if (!details || !details->is_array() || details->empty()) r.fail("needs \"details\", a list of detail bands");
  for (size_t i = 0; i < details->size(); ++i) {
    BandDef band = readBand((*details)[i], label + ".details[" + std::to_string(i) + "]", source);
    if (band.name.empty()) band.name = "detail";
    if (def->detail(band.name)) r.fail("has two detail bands named \"" + band.name + "\"");
    def->details.push_back(std::move(band));
  }
  if (def->area.w <= 0 || def->area.h <= 0) r.fail("needs \"at\" with the area's width and height");
  return def;
}

std::mutex gCacheMutex;
std::map<std::string, std::map<std::string, std::shared_ptr<const ReportDef>>> gCache;  // path -> label -> def

}  // namespace

const BandDef* ReportDef::detail(const std::string& name) const {
  for (const auto& b : details)
    if (b.name == name) return &b;
  return nullptr;
}

std::map<std::string, std::shared_ptr<const ReportDef>> parseReportDefinitions(const std::string& jsonText,
                                                                              const std::string& sourceName) {
  json doc;
  try {
    doc = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    throw ReportDefinitionError(sourceName + ": not valid JSON: " + e.what());
  }
  std::map<std::string, std::shared_ptr<const ReportDef>> out;
  if (!doc.is_object()) throw ReportDefinitionError(sourceName + ": is not an object");
  auto structures = doc.find("structures");
  if (structures == doc.end() || !structures->is_object())
    throw ReportDefinitionError(sourceName + ": needs \"structures\"");
  for (auto it = structures->begin(); it != structures->end(); ++it) {
    const json& s = it.value();
    if (s.is_object() && s.value("type", std::string()) == "report")
      out[it.key()] = readReport(s, it.key(), sourceName);
  }
  return out;
}

std::shared_ptr<const ReportDef> findReportDefinition(const std::string& folder, const std::string& procedure,
                                                      const std::string& label) {
  const auto dollar = procedure.find('$');
  const std::string proc = dollar == std::string::npos ? procedure : procedure.substr(dollar + 1);
  const std::string path = folder + "/" + proc + "_RSC.json";
  std::lock_guard lock(gCacheMutex);
  auto it = gCache.find(path);
  if (it == gCache.end()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReportDefinitionError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    it = gCache.emplace(path, parseReportDefinitions(text.str(), path)).first;
  }
  auto s = it->second.find(label);
  if (s == it->second.end()) throw ReportDefinitionError(path + ": has no report \"" + label + "\"");
  return s->second;
}

}  // namespace rt::report
