// The import and export window that the main menu opens: six buttons, one per procedure.
#include <utility>

#include "shell/import_export.h"
#include "shell/procedure.h"
#include "shell/procedures.h"

namespace shell {
namespace {

// Each button and the procedure it runs, by name; the help list's stays disabled until the
// program has it.
constexpr std::pair<const char*, const char*> kMenuButtons[] = {
    {"?ImportClientsButton", "VORNA042"},
    {"?ExportClientsButton", "VORNA041"},
    {"?ImportChecksButton", "VORNA043"},
    {"?ExportChecksButton", "VORNA044"},
};

class ImportExportMenu : public PlainWindow {
 public:
  ImportExportMenu() : PlainWindow("vorna$VORNA040", {}) {}

 private:
  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted || e.control < 1 || e.control > window().def().count()) return;
    const std::string& equate = window().def().control(e.control).equate;
    if (equate == "?CloseButton") return closeWith(rt::ResponseCancelled);
    for (auto [name, procedure] : kMenuButtons)
      if (equate == name) call(findProcedure(procedure));
  }
};

}  // namespace

void VORNA040() { ImportExportMenu().run(); }

}  // namespace shell
