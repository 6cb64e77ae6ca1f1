// Mailing labels for the names tagged in the names list, 2.625 by 1 inch, thirty to a
// sheet (three across, ten down): company, name, street and city line. One print sorts by
// last name, the other by zip code; one stored definition serves both, the second with
// its lines a little higher. Nothing is written.
#include "cards/procedures.h"
#include "runtime/value/text.h"
#include "runtime/window/definition.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"
#include "shell/report_pattern.h"

namespace cards {
namespace {

constexpr size_t kNameLine = 31, kCityLine = 30;

// "First Last": both without their trailing blanks, one blank between.
std::string nameLine(const rt::Record& r) {
  std::string line = std::string(rt::clip(r.getString(rec::MAI_FIRSTNAME))) + " " +
                     std::string(rt::clip(r.getString(rec::MAI_LASTNAME)));
  return rt::padTo(line, kNameLine);
}

// "City,ST Zip": the state as stored, both characters, so a one-letter state keeps its
// blank; cut to the line's 30 characters.
std::string cityLine(const rt::Record& r) {
  std::string line = std::string(rt::clip(r.getString(rec::MAI_CITY))) + "," + r.getString(rec::MAI_STATE) + " " +
                     std::string(rt::clip(r.getString(rec::MAI_ZIP)));
  return rt::padTo(line, kCityLine);
}

struct Place {
  const char* equate;
  int x, y;
};
// The zip-order sheet's lines, where they differ from the other's.
constexpr Place kZipPlaces[] = {{"?Company", 344, 104}, {"?NameLine", 344, 292}, {"?Address", 344, 479},
                                {"?CityLine", 344, 677}};

class MailingLabels : public shell::ReportPattern {
 public:
  explicit MailingLabels(bool byZip)
      : ReportPattern({.procedure = byZip ? "vorna$VORNA034" : "vorna$VORNA031",
                       .definition = rt::report::findReportDefinition(rt::definitionFolder(), "vorna$VORNA031",
                                                                      "P1$REPORT"),
                       .files = {&rec::TagFile_, &rec::MAIL},
                       .main = &rec::MAIL,
                       .order = byZip ? &rec::MAI_KEYZIP : &rec::MAI_KEYLASTNAME,
                       .tagTable = rec::NamesTagTable}),
        byZip_(byZip) {}

 protected:
  void prepare() override {
    const rt::Record& r = mainFile().rec;
    name_ = nameLine(r);
    city_ = cityLine(r);
  }
  // Every label keeps its full height, so the sheet's rows stay where the labels are.
  void reportOpened(rt::report::Report& report) override {
    report.setMinimumHeight("detail", report.definition().detail("detail")->at.h);
    if (byZip_)
      for (const Place& p : kZipPlaces) report.setControlPosition(p.equate, p.x, p.y);
  }
  std::optional<std::string> value(const std::string& name) override {
    if (name == "NameLine") return name_;
    if (name == "CityLine") return city_;
    return std::nullopt;
  }

 private:
  bool byZip_;
  std::string name_, city_;
};

}  // namespace

// "Print Labels Sorted By Last Name".
void VORNA031() { MailingLabels(false).run(); }
// "Print Labels Sorted By Zip Code".
void VORNA034() { MailingLabels(true).run(); }

}  // namespace cards
