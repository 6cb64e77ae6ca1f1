// The blank checks printed whole on blank paper, every check of the stock in first-name
// order: three to a page (VORNA079), one to a page with a register stub below it
// (VORNA119) or without one (VORNA166). Date, payee, amount and memo are left as lines to
// write on by hand. Nothing is written: the stock prints as it stands.
#include <string>

#include "checks/check_page.h"
#include "checks/checks.h"
#include "shell/records/checks.h"

namespace checks {
namespace {

// The picture prints in a half-inch square whatever its own size; the engine keeps its
// proportions inside the square.
constexpr int kPictureSide = 500;
constexpr const char* kPicture = "?Picture";

struct BlankPrint {
  const char* procedure;
  shell::ReportTotal total;  // the three-up print counts to a fixed 500, as the check prints do
};

constexpr BlankPrint kThreeUp{"vorna$VORNA079", shell::ReportTotal::Fixed};
constexpr BlankPrint kOneUp{"vorna$VORNA119", shell::ReportTotal::Records};
constexpr BlankPrint kOneUpNoStub{"vorna$VORNA166", shell::ReportTotal::Records};

shell::ReportParams paramsOf(const BlankPrint& print) {
  // CHECKS and PAYEE are opened (so made when missing) beside the stock, never read.
  return {.procedure = print.procedure,
          .files = {&rec::BLANK, &rec::CHECKS, &rec::PAYEE},
          .main = &rec::BLANK,
          .order = &rec::CHE1_KEYFIRSTNAME,
          .total = print.total,
          .fixedTotal = 500,
          .perEvent = 25};
}

class BlankCheckPrint : public CheckPage {
 public:
  explicit BlankCheckPrint(const BlankPrint& print) : CheckPage(paramsOf(print), {}, kBlankFields) {}

 protected:
  void prepare() override {
    buildTexts();
    report().setControlSize(kPicture, kPictureSide, kPictureSide);
  }
};

void run(const BlankPrint& print) { BlankCheckPrint(print).run(); }

}  // namespace

void VORNA079() { run(kThreeUp); }
void VORNA119() { run(kOneUp); }
void VORNA166() { run(kOneUpNoStub); }

}  // namespace checks
