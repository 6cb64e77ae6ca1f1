/*
 * Runs a report procedure without a screen and gathers the texts it printed and the messages it
 * showed. printAsAStation() chooses printing in the destination window, answers each message with
 * Ok and reads the pages once the program has ended. The result can be written to a file by one
 * process and read back by another, one item a line, and the last functions help a test judge it.
 */
#include "tests/shell/print_station.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "runtime/headless/headless_presenter.h"
#include "runtime/report/printing.h"
#include "runtime/window/program.h"
#include "shell/procedures.h"
#include "tests/reports/keeping_sink.h"

namespace testing_shell {
namespace {

using ShownWindow = rt::HeadlessPresenter::ShownWindow;

// The destination window, once: "Print Report" chosen and OK pressed. False when it is
// not open.
bool choosePrint(rt::Program& program, const ShownWindow& w) {
  int radio = 0, ok = 0;
  for (const auto& [n, def] : w.defs) {
    if (def.equate == "?PrintRadio") radio = n;
    if (def.equate == "?OkButton") ok = n;
  }
  // Control number 0 stands for not found; a window lacking either control is not the destination
  // window.
  if (radio == 0 || ok == 0) return false;
  const rt::ControlDef& def = w.defs.at(radio);
  // The choice goes to the radio button's parent as an edit carrying the button's value, and must
  // come before OK is accepted.
  rt::Event choose{rt::EventKind::Edit, def.parent};
  choose.text = def.value;
  choose.seq = w.controls.count(def.parent) ? w.controls.at(def.parent).seq : 0;
  program.deliver(w.id, choose);
  program.deliver(w.id, rt::Event{rt::EventKind::Accepted, ok});
  return true;
}

// Line breaks become spaces because the station file holds one item a line.
std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

StationPrint printAsAStation(const std::string& procedure) {
  StationPrint out;
  auto sink = std::make_shared<reports_test::KeepingSink>();
  rt::report::setPageSink(sink);
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter(transcript);
  rt::Program program(presenter, rt::Program::Options{false});
  const shell::ProcedureFn run = shell::findProcedure(procedure);
  if (!run) {
    out.messages.push_back("no procedure " + procedure);
    return out;
  }
  program.start([&] { run(); });
  bool destinationChosen = false;
  int quiet = 0;
  while (program.waitIdle(std::chrono::seconds(300)) && !program.ended()) {
    // Tried on each pass until the window is found, then never again, so OK is pressed there once.
    if (!destinationChosen)
      for (const ShownWindow& w : presenter.windows())
        if ((destinationChosen = choosePrint(program, w))) break;
    const auto pending = presenter.pending();
    if (pending.empty()) {
      // Resting between batches, or for good.
      if (++quiet > 1000) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    quiet = 0;
    for (const auto& p : pending) {
      out.messages.push_back(oneLine(p.message.caption + ": " + p.message.text));
      program.answer(p.id(), rt::DialogAnswer{rt::button::Ok, std::nullopt});
      presenter.answered(p.id(), "Ok");
    }
  }
  program.stop();
  program.wait();
  // Only after the program has ended, so that no page is still on its way. The local pointer keeps
  // the sink and its pages alive.
  rt::report::setPageSink(nullptr);
  for (const auto& page : sink->pages())
    for (const auto* t : page.texts()) out.texts.push_back(oneLine(std::string(rt::trim(t->text))));
  return out;
}

void writeStationPrint(const StationPrint& print, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& t : print.texts) out << "T " << t << '\n';
  for (const auto& m : print.messages) out << "M " << m << '\n';
}

// A file that cannot be opened gives an empty print, and lines with neither tag are passed over.
StationPrint readStationPrint(const std::string& path) {
  StationPrint print;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("T ", 0) == 0) print.texts.push_back(line.substr(2));
    if (line.rfind("M ", 0) == 0) print.messages.push_back(line.substr(2));
  }
  return print;
}

// A text that was not printed has no entry rather than a 0; one printed twice has 2.
std::map<std::string, int> timesPrinted(const StationPrint& print, const std::function<bool(const std::string&)>& item) {
  std::map<std::string, int> out;
  for (const auto& t : print.texts)
    if (item(t)) ++out[t];
  return out;
}

// Returns 0 when nothing was said, the number when the single message is exactly the expected
// sentence, and -1 otherwise. With caption "Labels" and records "cards", "Labels: 3 cards were
// left out: ..." has its digits from 8 to 9, giving 3 if the rest matches.
int leftOutSaid(const StationPrint& print, const std::string& caption, const std::string& records) {
  if (print.messages.empty()) return 0;
  const std::string& m = print.messages[0];
  const std::string head = caption + ": ";
  if (print.messages.size() != 1 || m.rfind(head, 0) != 0) return -1;
  size_t end = head.size();
  while (end < m.size() && std::isdigit(static_cast<unsigned char>(m[end]))) ++end;
  if (end == head.size()) return -1;
  const int n = std::stoi(m.substr(head.size(), end - head.size()));
  // Drops the last letter, "cards" to "card", so records must be a plural made by adding one
  // letter.
  const std::string one = records.substr(0, records.size() - 1);
  const std::string rest = n == 1 ? " " + one + " was left out: another station printed it meanwhile."
                                  : " " + records + " were left out: another station printed them meanwhile.";
  return m.substr(end) == rest ? n : -1;
}

std::string messagesShown(const StationPrint& print) {
  std::string all;
  for (const std::string& m : print.messages) all += m + "\n";
  return all;
}

}  // namespace testing_shell
