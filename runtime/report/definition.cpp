#include "runtime/report/definition.h"

#include <array>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/window/json_reader.h"

namespace rt::report {
namespace {

using nlohmann::json;

using Reader = JsonReader<ReportDefinitionError>;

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
  r.boolean("anyText", c.anyText);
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
