/*
 * Turns the JSON text of a definition file into ReportDef objects that callers share and cannot
 * change. findReportDefinition looks in a process-wide cache and, on a miss, reads the file and
 * hands it to parseReportDefinitions. That picks out the report structures, has wholeReport fold
 * any structure with a base into a complete one, and passes the result to readReport, which
 * descends through readBand to readControl. Folding works on raw JSON, so the readers see one
 * complete structure whether or not it had a base. Invalid input surfaces as
 * ReportDefinitionError, with the source and the path of the faulty element carried down for its
 * message.
 */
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
// The only route from a JSON "kind" to a ControlKind: a new enumerator needs a row here, and the
// array's count raised, before a definition can use it. Names match exactly, case included.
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

// Sizes are for the upright sheet; readReport turns its own copy for landscape.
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
  // An empty string gets the same message as a missing key, since both leave `kind` empty.
  if (!known) r.fail(kind.empty() ? "has no \"kind\"" : "has an unknown kind \"" + kind + "\"");
  std::string align;
  r.str("align", align);
  // With no alignment given the control keeps Align::Left from ControlDef.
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
  r.boolean("micr", c.micr);
  r.finish();
  // String and Text may omit "use": layout then shows their "text". These four kinds have no such
  // fallback for their value.
  const bool needsUse = c.kind == ControlKind::Field || c.kind == ControlKind::Sum ||
                        c.kind == ControlKind::Image || c.kind == ControlKind::Check;
  if (needsUse && c.use.empty()) r.fail("needs \"use\", the name of the value it shows");
  if (c.lineWidth < 0) r.fail("has a negative \"lineWidth\"");
  if (c.micr && c.kind != ControlKind::Field) r.fail("marks a MICR line on a control that is not a field");
  return c;
}

BandDef readBand(const json& j, const std::string& path, const std::string& source) {
  Reader r(j, path, source);
  BandDef b;
  r.str("name", b.name);
  r.rect("at", b.at);
  if (const json* list = r.get("controls")) {
    if (!list->is_array()) r.fail("\"controls\" must be a list");
    // The path grows with each level, so a message can point at one control, e.g.
    // "P1$REPORT.details[0].controls[2]".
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
  // The size is copied out of the table, so the landscape swap below leaves kPapers alone.
  for (const auto& p : kPapers)
    if (paper == p.name) def->paper = p.size, known = true;
  if (!known) r.fail("has an unknown paper \"" + paper + "\"");
  r.boolean("landscape", def->landscape);
  // Needs both the paper and the flag read first: landscape letter goes from 8500 x 11000 to 11000
  // x 8500.
  if (def->landscape) std::swap(def->paper.width, def->paper.height);
  r.rect("at", def->area);
  r.font("font", def->font);
  // A "font" entry may give only some of its keys, or a 0 or an empty name. The report's font is
  // what controls fall back on, so it must end up with a real size and face.
  if (def->font.size == 0) def->font.size = 10;
  if (def->font.name.empty()) def->font.name = "Arial";
  // An absent page band stays a default BandDef, for which empty() is true.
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
  // The loop below dereferences `details`, so it depends on fail not returning.
  if (!details || !details->is_array() || details->empty()) r.fail("needs \"details\", a list of detail bands");
  for (size_t i = 0; i < details->size(); ++i) {
    BandDef band = readBand((*details)[i], label + ".details[" + std::to_string(i) + "]", source);
    // Must come before the duplicate check: two unnamed bands both become "detail" and are refused
    // as a clash.
    if (band.name.empty()) band.name = "detail";
    if (def->detail(band.name)) r.fail("has two detail bands named \"" + band.name + "\"");
    def->details.push_back(std::move(band));
  }
  if (def->area.w <= 0 || def->area.h <= 0) r.fail("needs \"at\" with the area's width and height");
  return def;
}

// Rethrows the library's parse error as ReportDefinitionError, with the source's name in front, so
// callers have one type to catch.
json parseJson(const std::string& text, const std::string& sourceName) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw ReportDefinitionError(sourceName + ": not valid JSON: " + e.what());
  }
}

// Finds a band for "bands" and "add". Page names are tried first, so "header" means the page
// header even if a detail band has that name, and group bands cannot be reached this way. The
// result points into `report` and is null when nothing matches.
json* bandNamed(json& report, const std::string& name) {
  for (const char* page : {"header", "footer", "form"})
    if (name == page && report.contains(page)) return &report[page];
  if (report.contains("details") && report["details"].is_array())
    for (json& band : report["details"])
      if (band.value("name", std::string("detail")) == name) return &band;
  return nullptr;
}

// Every band of a report structure, page bands and groups included.
std::vector<json*> allBands(json& report) {
  std::vector<json*> out;
  for (const char* page : {"header", "footer", "form"})
    if (report.contains(page)) out.push_back(&report[page]);
  if (report.contains("groups") && report["groups"].is_array())
    for (json& g : report["groups"])
      for (const char* b : {"header", "footer"})
        if (g.contains(b)) out.push_back(&g[b]);
  if (report.contains("details") && report["details"].is_array())
    for (json& band : report["details"]) out.push_back(&band);
  return out;
}

// A report structure written as its differences from another procedure's, made whole.
json wholeReport(const json& own, const std::string& label, const std::string& source, const DefinitionSource& bases,
                 int depth) {
  const std::string baseName = own.value("base", std::string());
  const std::string where = source + ": " + label;
  if (!bases) throw ReportDefinitionError(where + ": its base \"" + baseName + "\" cannot be read here");
  // The first call has depth 0, so a chain of five bases resolves (depths 0 to 4) and a sixth
  // throws. This bound is what stops structures that name each other as base.
  if (depth > 4) throw ReportDefinitionError(where + ": its bases go round in a circle");
  // `found` points into this document, which must therefore live until `whole` has been copied
  // from it.
  const json baseDoc = parseJson(bases(baseName), baseName);
  const json* found = nullptr;
  if (baseDoc.is_object() && baseDoc.contains("structures") && baseDoc["structures"].contains(label))
    found = &baseDoc["structures"][label];
  if (!found || !found->is_object() || found->value("type", std::string()) != "report")
    throw ReportDefinitionError(where + ": its base \"" + baseName + "\" has no report \"" + label + "\"");
  // The base is completed first, so this structure's differences apply to a finished report.
  // Passing baseName as the source makes errors further down name the file they arose in.
  json whole = found->contains("base") ? wholeReport(*found, label, baseName, bases, depth + 1) : *found;
  // Ordinary keys replace the base's entry outright, without merging: a "font" holding only a size
  // loses the base's face. Replacing comes first, so the edits below act on any "details" or
  // "groups" given here.
  for (auto it = own.begin(); it != own.end(); ++it)
    if (it.key() != "base" && it.key() != "bands" && it.key() != "changes" && it.key() != "remove" &&
        it.key() != "add")
      whole[it.key()] = it.value();
  if (own.contains("bands"))
    for (auto it = own["bands"].begin(); it != own["bands"].end(); ++it) {
      json* band = bandNamed(whole, it.key());
      if (!band) throw ReportDefinitionError(where + ": has no band \"" + it.key() + "\" to change");
      // Objects merge key by key and null drops a key, but arrays are replaced whole, so a
      // "controls" list here would displace all of the band's controls.
      band->merge_patch(it.value());
    }
  // A change merged into the control named by its equate; null removes the control.
  auto change = [&](const std::string& equate, const json& patch) {
    // The first match wins, in the order page bands, group bands, detail bands. Returning right
    // after the erase keeps the shifted indexes from being used.
    for (json* band : allBands(whole)) {
      if (!band->contains("controls")) continue;
      json& controls = (*band)["controls"];
      for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].value("equate", std::string()) != equate) continue;
        if (patch.is_null()) controls.erase(i);
        else controls[i].merge_patch(patch);
        return;
      }
    }
    throw ReportDefinitionError(where + ": its base has no control \"" + equate + "\"");
  };
  // Order matters: changes, then removals, then additions. A control set to null in "changes" and
  // listed in "remove" as well fails as not found, while an added control may reuse a removed
  // one's equate.
  if (own.contains("changes"))
    for (auto it = own["changes"].begin(); it != own["changes"].end(); ++it) change(it.key(), it.value());
  if (own.contains("remove"))
    for (const json& equate : own["remove"]) change(equate.get<std::string>(), nullptr);
  if (own.contains("add"))
    for (json control : own["add"]) {
      const std::string name = control.value("band", std::string("detail"));
      json* band = bandNamed(whole, name);
      if (!band) throw ReportDefinitionError(where + ": has no band \"" + name + "\" to add to");
      // "band" only tells where the control goes and is not part of it. A band without "controls"
      // gets a list at the push, and added controls come last, so their shapes are painted after
      // the band's earlier ones.
      control.erase("band");
      (*band)["controls"].push_back(std::move(control));
    }
  return whole;
}

// Guards gCache, and is held while a file is read and parsed, so concurrent callers wait rather
// than read it twice.
std::mutex gCacheMutex;
std::map<std::string, std::map<std::string, std::shared_ptr<const ReportDef>>> gCache;  // path -> label -> def

}  // namespace

// Null when no band has the name. readReport also calls this while `details` is still filling, to
// spot duplicates.
const BandDef* ReportDef::detail(const std::string& name) const {
  for (const auto& b : details)
    if (b.name == name) return &b;
  return nullptr;
}

std::map<std::string, std::shared_ptr<const ReportDef>> parseReportDefinitions(const std::string& jsonText,
                                                                              const std::string& sourceName,
                                                                              const DefinitionSource& bases) {
  const json doc = parseJson(jsonText, sourceName);
  std::map<std::string, std::shared_ptr<const ReportDef>> out;
  if (!doc.is_object()) throw ReportDefinitionError(sourceName + ": is not an object");
  auto structures = doc.find("structures");
  if (structures == doc.end() || !structures->is_object())
    throw ReportDefinitionError(sourceName + ": needs \"structures\"");
  for (auto it = structures->begin(); it != structures->end(); ++it) {
    const json& s = it.value();
    // Other structures are skipped, but one faulty report makes the whole file fail, since its
    // exception leaves the loop.
    if (s.is_object() && s.value("type", std::string()) == "report")
      out[it.key()] = s.contains("base") ? readReport(wholeReport(s, it.key(), sourceName, bases, 0), it.key(), sourceName)
                                         : readReport(s, it.key(), sourceName);
  }
  return out;
}

std::shared_ptr<const ReportDef> findReportDefinition(const std::string& folder, const std::string& procedure,
                                                      const std::string& label) {
  // "MOD$PROC" gives "PROC"; a name without '$' is used whole. The module is not part of the cache
  // key.
  const auto dollar = procedure.find('$');
  const std::string proc = dollar == std::string::npos ? procedure : procedure.substr(dollar + 1);
  const std::string path = folder + "/" + proc + "_RSC.json";
  std::lock_guard lock(gCacheMutex);
  auto it = gCache.find(path);
  if (it == gCache.end()) {
    // Also serves as the source of bases, which are therefore looked for in the same folder. Their
    // text is read for the merge only and gets no cache entry of its own.
    auto read = [&folder](const std::string& proc) {
      const std::string file = folder + "/" + proc + "_RSC.json";
      std::ifstream in(file, std::ios::binary);
      if (!in) throw ReportDefinitionError(file + ": cannot be read");
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    };
    // Parsing finishes before the emplace, so a failed read leaves no entry and the next call
    // tries again. A successful one is never reread, even if the file changes.
    it = gCache.emplace(path, parseReportDefinitions(read(proc), path, read)).first;
  }
  auto s = it->second.find(label);
  if (s == it->second.end()) throw ReportDefinitionError(path + ": has no report \"" + label + "\"");
  return s->second;
}

}  // namespace rt::report
