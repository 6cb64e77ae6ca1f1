/*
 * Runs a scripted scenario against a small set of window procedures and hands back the transcript.
 * The menu calls the form directly and reads its response on return, while the panel is started on
 * a program thread of its own; the splash is a separate entry that closes on a timer or a key.
 * Each procedure opens its window, loops on accept() and ends that loop by posting CloseWindow.
 * They share one TestData, which holds the bound values, the switches that provoke failures and
 * the log of what happened in order.
 */
#include "tests/window/test_program.h"

#include <filesystem>

#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"

namespace zt {

using rt::EventKind;
using rt::Window;

void useTestDefinitions() {
  rt::setDefinitionFolder((std::filesystem::path(ZANDREL_TESTS_DIR) / "window" / "windows").string());
}

// The stream lives outside the try block, so whatever was written before an exception still
// reaches the transcript, followed by the error line, and the result is then 2. Parsing happens
// inside the block too, so a malformed scenario that throws is reported the same way.
int runText(const std::string& scenario, std::function<void()> main, std::string& transcript) {
  std::ostringstream out;
  int rc;
  try {
    rc = rt::runScenario(rt::parseScenario(scenario, "test"), std::move(main), out);
  } catch (const std::exception& e) {
    out << "scenario error: " << e.what() << '\n';
    rc = 2;
  }
  transcript = out.str();
  return rc;
}

namespace {

// The events every window handles alike: first display, refresh on focus, rejected input.
bool commonEvent(Window& w, TestData& d) {
  // True means the event is dealt with and the caller skips its own switch. The form and menu
  // loops call this first; the panel and splash loops do not.
  switch (w.kind()) {
    case EventKind::OpenWindow:
    case EventKind::GainFocus:
      if (!w.inAcceptAll()) w.display();
      return true;
    case EventKind::Rejected:
      d.log.push_back("rejected " + std::to_string(w.control()));
      rt::beep();
      if (d.redisplayRejected) w.display(w.control());
      w.select(w.control());
      return true;
    default:
      return false;
  }
}

}  // namespace

// The request is read and zeroed at once, so a later procedure does not inherit it. The response
// starts as cancelled and changes only on Completed, so closing any other way reports a cancel.
void formProc(TestData& d) {
  const int32_t request = rt::ProcedureRequest;
  rt::ProcedureRequest = 0;
  int32_t response = rt::ResponseCancelled;
  Window w("test$TFORM", "P1$FORMWINDOW");
  const int nameC = w.byEquate("?Name"), amountC = w.byEquate("?Amount"), paidC = w.byEquate("?Paid");
  const int kindC = w.byEquate("?Kind"), okC = w.byEquate("?OK"), cancelC = w.byEquate("?Cancel");
  // The name may not be blank.
  w.bind(nameC, rt::Binding{[&d] { return d.name; },
                            [&d](std::string_view t) {
                              // Text that is empty or all spaces is refused and d.name keeps its
                              // value; " Ann" passes and is stored with its leading space.
                              if (t.find_first_not_of(' ') == std::string_view::npos) return false;
                              d.name = std::string(t);
                              return true;
                            }});
  w.bind(amountC, rt::bindPicture(d.amount, "@n-10.2"));
  w.bind(paidC, rt::bindCheck(d.paid));
  w.bind(kindC, rt::bindText(d.kind));
  w.open();
  d.log.push_back("form open request " + std::to_string(request));
  if (d.throwInForm) throw std::runtime_error("the form broke");
  while (w.accept()) {
    if (commonEvent(w, d)) continue;
    switch (w.kind()) {
      case EventKind::Accepted:
        d.log.push_back("accepted " + std::to_string(w.control()));
        // The inAcceptAll() test keeps an Accepted event for OK that arrives during the pass from
        // starting another one.
        if (w.control() == okC && !w.inAcceptAll()) w.acceptAll();
        if (w.control() == cancelC) w.post(EventKind::CloseWindow);
        break;
      case EventKind::Completed:
        d.log.push_back("completed");
        response = rt::ResponseCompleted;
        w.post(EventKind::CloseWindow);
        break;
      case EventKind::Selected:
        d.log.push_back("selected " + std::to_string(w.control()));
        break;
      default:
        break;
    }
  }
  // Published only after the loop ends, so an exception thrown in the form leaves the global as it
  // was.
  rt::ProcedureResponse = response;
  d.log.push_back("form closed response " + std::to_string(response));
}

void panelProc(TestData& d) {
  Window w("test$TPANEL", "P1$WINDOW");
  const int listC = w.byEquate("?List"), closeC = w.byEquate("?Close"), sheetC = w.byEquate("?Sheet");
  w.open();
  while (w.accept()) {
    switch (w.kind()) {
      case EventKind::OpenWindow: {
        // Fill the list a row at a time, letting the other thread run between rows.
        std::vector<rt::ListRow> rows;
        for (int i = 1; i <= 5; ++i) {
          rows.push_back(rt::ListRow{{"Member " + std::to_string(i), std::to_string(i * 10) + ".00"}, {}});
          d.log.push_back("panel row " + std::to_string(i));
          rt::yield();
        }
        // The rows gather in a local vector across the yields and reach the list in one call; the
        // third is "Member 3" with "30.00". The selection follows, once there is a row 1 to
        // select.
        w.setRows(listC, rows);
        w.setSelectedRow(listC, 1);
        break;
      }
      case EventKind::NewSelection:
        if (w.control() == sheetC) d.log.push_back("panel tab " + w.text(sheetC));
        if (w.control() == listC) d.log.push_back("panel row chosen " + std::to_string(w.selectedRow(listC)));
        // Applies to a new selection in any control of the panel, after the log line for it is
        // written.
        if (d.haltInPanel) rt::halt(d.haltCode, "File Creation Error!");
        break;
      case EventKind::Accepted:
        if (w.control() == closeC) w.post(EventKind::CloseWindow);
        break;
      default:
        break;
    }
  }
  d.log.push_back("panel closed");
}

void menuProc(TestData& d) {
  rt::ProcedureRequest = 0;
  Window w("test$TMENU", "P1$WINDOW");
  const int productC = w.byEquate("?Product"), askC = w.byEquate("?Ask"), closeC = w.byEquate("?Close");
  const int namesC = w.byEquate("?Names"), panelC = w.byEquate("?Panel");
  const int aboutC = w.byEquate("?About"), exitC = w.byEquate("?Exit");
  // The empty second member gives this control no setter: it only shows d.product.
  w.bind(productC, rt::Binding{[&d] { return d.product; }, {}});
  w.open();
  w.alert(rt::key::MouseRight);
  while (w.accept()) {
    if (commonEvent(w, d)) continue;
    const int c = w.control();
    switch (w.kind()) {
      case EventKind::Accepted:
        if (c == namesC) {
          rt::ProcedureRequest = rt::RequestChange;
          formProc(d);
          d.log.push_back("menu got response " + std::to_string(rt::ProcedureResponse));
          // A completed form with the name "Smith" turns the product from "Welcome" into "Smith",
          // and the display() below shows it; a cancelled one leaves the product alone.
          if (rt::ProcedureResponse == rt::ResponseCompleted) d.product = d.name;
          w.display();
        } else if (c == panelC) {
          // The thread captures d by reference, so the data must outlive the panel.
          d.log.push_back("started thread " + std::to_string(rt::startThread([&d] { panelProc(d); })));
        } else if (c == askC) {
          const int answer = rt::message("Save the changes?", "Question", rt::MessageIcon::Question,
                                         rt::button::Yes | rt::button::No | rt::button::Cancel, rt::button::No);
          w.setStatus(1, "answer " + std::to_string(answer));
        } else if (c == aboutC) {
          w.setStatus(2, "chose " + std::to_string(rt::popup("&Select|-|+Checked|~Disabled|&Last")));
        } else if (c == closeC || c == exitC) {
          w.post(EventKind::CloseWindow);
        }
        break;
      case EventKind::AlertKey:
        d.log.push_back("alert " + rt::key::name(w.event().key));
        break;
      default:
        break;
    }
  }
  d.log.push_back("menu closed");
}

void splashProc(TestData& d) {
  Window w("test$TPANEL", "P1$SPLASHWINDOW");
  w.open();
  w.alert(rt::key::MouseLeft);
  while (w.accept()) {
    // The log names which of the two events ended the splash.
    if (w.kind() == EventKind::Timer || w.kind() == EventKind::AlertKey) {
      d.log.push_back(std::string("splash ") + rt::eventName(w.kind()));
      w.post(EventKind::CloseWindow);
    }
  }
  d.log.push_back("splash closed");
}

}  // namespace zt
