// The card prints: seven business-card styles and the return-address labels, every card
// of the file once in business-name order, filling each sheet across and then down. They
// differ in their stored layouts and in the rows of the table below; nothing is written.
#include <string>

#include "cards/procedures.h"
#include "shell/records/cards.h"
#include "shell/report_pattern.h"

namespace cards {
namespace {

// A card's picture prints in a half-inch square at the style's place, whatever its
// designed size; the engine keeps its proportions, centred in the square.
constexpr int kPictureSide = 500;
constexpr const char* kPicture = "?Picture";

struct CardPrint {
  const char* procedure;
  bool picture;         // the cards print their picture (control ?Picture); the labels none
  bool minimumHeight;   // the band keeps at least its designed height
};

constexpr CardPrint kStyle1{"vorna$VORNA109", true, false};
constexpr CardPrint kStyle2{"vorna$VORNA112", true, true};
constexpr CardPrint kStyle3{"vorna$VORNA113", true, true};
constexpr CardPrint kStyle4{"vorna$VORNA115", true, true};
constexpr CardPrint kStyle5{"vorna$VORNA116", true, true};
constexpr CardPrint kStyle6{"vorna$VORNA117", true, true};
constexpr CardPrint kStyle7{"vorna$VORNA118", true, true};
constexpr CardPrint kLabels{"vorna$VORNA114", false, true};

class CardReport : public shell::ReportPattern {
 public:
  explicit CardReport(const CardPrint& print)
      : ReportPattern({.procedure = print.procedure,
                       .files = {&rec::CARDS},
                       .main = &rec::CARDS,
                       .order = &rec::CAR_KEYBUSINESSNAME}),
        print_(print) {}

 protected:
  void reportOpened(rt::report::Report& report) override {
    if (!print_.minimumHeight) return;
    const rt::report::BandDef* band = report.definition().detail("detail");
    report.setMinimumHeight("detail", band->at.h);
  }
  void prepare() override {
    if (print_.picture) report().setControlSize(kPicture, kPictureSide, kPictureSide);
  }

 private:
  const CardPrint& print_;
};

void run(const CardPrint& print) { CardReport(print).run(); }

}  // namespace

void VORNA109() { run(kStyle1); }
void VORNA112() { run(kStyle2); }
void VORNA113() { run(kStyle3); }
void VORNA115() { run(kStyle4); }
void VORNA116() { run(kStyle5); }
void VORNA117() { run(kStyle6); }
void VORNA118() { run(kStyle7); }
void VORNA114() { run(kLabels); }

}  // namespace cards
