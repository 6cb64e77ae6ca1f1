// The main menu: a window of picture buttons from which every area of the program starts.
// Each control's action is one row of a table: what it runs or starts, the background
// picture it shows when it takes the focus and the one it leaves after its procedure
// returned. A control whose procedure is not part of the program yet stays disabled. The
// help button is every window's (shell/procedure.h).
#include <array>

#include "runtime/platform/platform.h"
#include "runtime/window/program.h"
#include "shell/branding.h"
#include "shell/import_export.h"
#include "shell/procedure.h"
#include "shell/procedures.h"
#include "shell/program_start.h"
#include "shell/records/config.h"
#include "shell/records/plf.h"

namespace shell {
namespace {

struct Picture {
  const char* name = nullptr;  // nullptr: the background stays as it is
  bool tiled = false;
};
constexpr Picture kKeep{};
constexpr Picture tiled(const char* name) { return {name, true}; }
constexpr Picture stretched(const char* name) { return {name, false}; }

enum class Does { Run, Start, Close };

struct MenuAction {
  const char* equate;
  Does does;
  std::array<const char*, 2> procedures{};  // run in turn, by name
  int32_t request = rt::RequestNone;
  const char* program = nullptr;  // Start: the external program
  Picture afterReturn = kKeep;
  Picture onFocus = kKeep;
  bool restore = true;  // restore the request and redisplay after the call
  size_t steps = 1;     // how many of `procedures` it runs
};

// The procedures these controls run, by their names in the program's table of procedures.
constexpr const char* kNamesHub = "VORNA001";
constexpr const char* kFollowUps = "VORNA037";
constexpr const char* kAppointments = "VORNA151";
constexpr const char* kCompanyPick = "VORNA063";
constexpr const char* kPostChecks = "VORNA006";
constexpr const char* kCheckRegister = "VORNA011";
constexpr const char* kMonthlyDrafts = "VORNA012";
constexpr const char* kResetBlankNumbers = "VORNA078";
constexpr const char* kBlankChecks = "VORNA074";
constexpr const char* kZipCodes = "VORNA101";
constexpr const char* kAreaCodes = "VORNA104";
constexpr const char* kImportExport = "VORNA040";
constexpr const char* kPrintingMenu = "VORNA107";
constexpr const char* kWebBookmarks = "VORNA147";
constexpr const char* kInformation = "VORNA120";
constexpr const char* kOffer = "VORNA167";

// clang-format off
const MenuAction kActions[] = {
  {"?NamesButton",        Does::Run, {kNamesHub},      0, nullptr, kKeep, stretched("image7.gif")},
  {"?ContactsButton",     Does::Run, {kFollowUps},     0, nullptr, kKeep, stretched("image5.gif")},
  {"?AppointmentsButton", Does::Run, {kAppointments},  0, nullptr, stretched("Image4.gif"), stretched("image9.gif")},
  {"?InvoicesButton",     Does::Run, {kCompanyPick},   rt::RequestSelect, nullptr, tiled("image2.gif"), stretched("image3.gif")},
  {"?PostChecksButton",   Does::Run, {kPostChecks},    0, nullptr, kKeep, stretched("image10.gif")},
  {"?RegisterButton",     Does::Run, {kCheckRegister}, 0, nullptr, kKeep, stretched("image10.gif")},
  {"?DraftsButton",       Does::Run, {kMonthlyDrafts}, 0, nullptr, kKeep, stretched("image10.gif")},
  {"?BlankChecksButton",  Does::Run, {kResetBlankNumbers, kBlankChecks}, 0, nullptr, kKeep, stretched("image10.gif"), true, 2},
  {"?ZipButton",          Does::Run, {kZipCodes},      0, nullptr, stretched("Image4.gif"), tiled("image11.gif")},
  {"?AreaCodesButton",    Does::Run, {kAreaCodes},     0, nullptr, tiled("image2.gif"), tiled("image12.gif")},
  {"?ImportExportButton", Does::Run, {kImportExport}},
  {"?CalculatorButton",   Does::Start, {}, 0, "calc.exe "},
  {"?FileManagerButton",  Does::Start, {}, 0, "winfile.exe "},
  {"?CardsButton",        Does::Run, {kPrintingMenu},  0, nullptr, tiled("image1.gif")},
  {"?WordProcessorButton",Does::Start, {}, 0, "write.exe "},
  {"?WebButton",          Does::Run, {kWebBookmarks},  0, nullptr, stretched("image7.gif"), stretched("image6.gif")},
  {"?OfferButton",        Does::Run, {kOffer}},
  {"?InfoRegion",         Does::Run, {kInformation},   0, nullptr, kKeep, kKeep, false},
  {"?CloseButton",        Does::Close},
  {"?InformationItem",    Does::Run, {kInformation}},
  {"?ExitItem",           Does::Close},
};
// clang-format on

constexpr Picture kOpening = tiled("image1.gif");

bool built(const MenuAction& a) {
  if (a.does != Does::Run) return true;
  for (size_t i = 0; i < a.steps; ++i)
    if (!findProcedure(a.procedures[i])) return false;
  return true;
}

class MainMenu : public PlainWindow {
 public:
  MainMenu() : PlainWindow(kMainMenu, {&rec::CONFIG, &rec::PLF}) {}

 private:
  void beforeWindow() override { readBranding(); }

  void windowOpened() override {
    rt::Window& w = window();
    bindProductName(w);
    rt::setDefaultIcon("PC04.ICO");  // windows without an icon of their own; this one keeps its own
    show(kOpening);
    for (const MenuAction& a : kActions)
      if (const int n = w.byEquate(a.equate); n && !built(a)) w.setDisabled(n, true);
  }

  void takeEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::Accepted && e.kind != rt::EventKind::Selected) return;
    const MenuAction* a = actionOf(e.control);
    if (!a) return;
    if (e.kind == rt::EventKind::Selected) {
      show(a->onFocus);
      return;
    }
    switch (a->does) {
      case Does::Close:
        closeWith(rt::ResponseCancelled);
        return;
      case Does::Start:
        rt::platform::startProgram(a->program);  // says so when the desktop has none
        return;
      case Does::Run:
        if (!built(*a)) return;  // posted to a control whose procedure is not there yet
        for (size_t i = 0; i < a->steps; ++i) call(findProcedure(a->procedures[i]), i == 0 ? a->request : rt::RequestNone, a->restore);
        if (a->restore) show(a->afterReturn);
        return;
    }
  }

  const MenuAction* actionOf(int control) {
    for (const MenuAction& a : kActions)
      if (window().byEquate(a.equate) == control) return &a;
    return nullptr;
  }

  void show(const Picture& p) {
    if (p.name) window().setWallpaper(p.name, p.tiled);
  }
};

}  // namespace

// Without its main menu the program cannot go on: it ends once the message has been read.
void VORNA036() {
  if (!MainMenu().run()) rt::halt(3);
}

}  // namespace shell
