// Program threads and the window model driven directly, without a scenario: the end of
// the program, stale edits, the Selected event, message box arguments, the busy cursor.
#include <gtest/gtest.h>

#include <future>
#include <numeric>
#include <sstream>

#include "runtime/headless/headless_presenter.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "tests/window/test_program.h"

namespace zt {
namespace {

using rt::EventKind;
using Log = std::vector<std::string>;

// Runs `main` under a headless presenter; `drive` acts as the user whenever the program
// rests, until it returns false.
struct Harness {
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter{transcript};
  int run(std::function<void()> main, std::function<bool(rt::Program&, rt::HeadlessPresenter&)> drive) {
    rt::Program program(presenter, rt::Program::Options{true});
    program.start(std::move(main));
    while (program.waitIdle(std::chrono::minutes(2)) && !program.ended() && drive(program, presenter)) {
    }
    return program.wait();
  }
};

TEST(ProgramEnd, ClosesWindowsWaitsForThreadsThenRunsHooksLastFirst) {
  useTestDefinitions();
  Log log;
  const rt::HookId threadEnd = rt::onThreadEnd([&log] { log.push_back("thread end " + std::to_string(rt::currentThread())); });
  const rt::HookId endA = rt::onProgramEnd([&log] { log.push_back("program end A"); });
  const rt::HookId endB = rt::onProgramEnd([&log] { log.push_back("program end B"); });
  Harness h;
  const int code = h.run(
      [&log] {
        rt::atExit([&log] { log.push_back("exit 1"); });
        rt::atExit([&log] { log.push_back("exit 2"); });
        rt::startThread([&log] {
          rt::Window w("test$TPANEL", "P1$WINDOW");
          w.open();
          while (w.accept()) {
          }
          log.push_back("panel unwound");
        });
        rt::Window menu("test$TMENU", "P1$WINDOW");
        menu.open();
        while (menu.accept())
          if (menu.kind() == EventKind::OpenWindow) menu.post(EventKind::CloseWindow);
        log.push_back("main returns");
      },
      [](rt::Program&, rt::HeadlessPresenter&) { return false; });
  rt::removeHook(threadEnd);
  rt::removeHook(endA);
  rt::removeHook(endB);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(log, (Log{"main returns", "panel unwound", "thread end 2", "program end B", "program end A", "exit 2",
                      "exit 1", "thread end 1"}));
  EXPECT_NE(h.transcript.str().find("close #2 \"Panel\"\nend 0"), std::string::npos) << h.transcript.str();
}

// The window the program expects next reaches the presenter as the very definition its
// opening then uses, read once; a definition that cannot be read is no error until a
// window of it opens.
TEST(WindowModel, AnExpectedWindowReachesThePresenterAsTheDefinitionItOpens) {
  useTestDefinitions();
  struct Expecting : rt::HeadlessPresenter {
    using HeadlessPresenter::HeadlessPresenter;
    std::vector<std::shared_ptr<const rt::WindowDef>> expected;
    void prepareWindow(const std::shared_ptr<const rt::WindowDef>& def) override { expected.push_back(def); }
  };
  std::ostringstream transcript;
  Expecting presenter{transcript};
  rt::Program program(presenter, rt::Program::Options{true});
  const rt::WindowDef* opened = nullptr;
  program.start([&] {
    rt::prepareWindow("test$TPANEL", "P1$WINDOW");
    rt::prepareWindow("test$TNOSUCH", "P1$WINDOW");
    rt::prepareWindow("test$TPANEL", "P1$NOSUCHWINDOW");
    rt::Window w("test$TPANEL", "P1$WINDOW");
    opened = &w.def();
  });
  ASSERT_EQ(program.wait(), 0) << program.failure();
  ASSERT_EQ(presenter.expected.size(), 1u);
  EXPECT_EQ(presenter.expected[0].get(), opened);
  EXPECT_EQ(presenter.expected[0]->title, "Panel");
}

// An edit based on a text the program has replaced since is dropped.
TEST(WindowModel, StaleEditIsDropped) {
  useTestDefinitions();
  Log log;
  std::string name = "Smith";
  Harness h;
  int step = 0;
  h.run(
      [&] {
        rt::Window w("test$TFORM", "P1$FORMWINDOW");
        const int nameC = w.byEquate("?Name"), okC = w.byEquate("?OK");
        w.bind(nameC, rt::bindText(name));
        w.open();
        while (w.accept()) {
          log.push_back(std::string(rt::eventName(w.kind())) + " " + std::to_string(w.control()));
          if (w.kind() == EventKind::OpenWindow) w.display();
          if (w.kind() == EventKind::Accepted && w.control() == okC) {
            name = "Changed";
            w.display(nameC);
          }
          if (w.kind() == EventKind::Accepted && w.control() == w.byEquate("?Cancel")) w.post(EventKind::CloseWindow);
        }
      },
      [&](rt::Program& p, rt::HeadlessPresenter& pres) {
        const rt::WindowId id = pres.active();
        auto w = pres.window(id);
        const uint64_t seq = w->controls.at(2).seq;
        rt::Event edit{EventKind::Edit, 2};
        edit.seq = seq;
        switch (step++) {
          case 0:  // the program changes the name while the user is typing
            p.deliver(id, rt::Event{EventKind::Accepted, 10});
            return true;
          case 1:  // the edit was based on the older text
            edit.text = "Typed on old";
            edit.seq = seq - 1;
            p.deliver(id, edit);
            edit.text = "Typed on new";
            edit.seq = seq;
            p.deliver(id, edit);
            p.deliver(id, rt::Event{EventKind::Accepted, 11});
            return true;
          default:
            return false;
        }
      });
  EXPECT_EQ(name, "Typed on new");
  EXPECT_EQ(log, (Log{"OpenWindow 0", "Accepted 10", "Accepted 2", "Accepted 11", "CloseWindow 0"}));
}

// An entry narrower than its variable shows only part of it; the accept-all pass leaves
// the variable as it is unless the user typed into the entry, whatever the text typed.
TEST(WindowModel, UntouchedEntryIsNotWrittenBack) {
  useTestDefinitions();
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"", "Smithson"},
      {"type \"Jones\" into \"Name:\"\n", "Jones"},
      // Typed back to what was shown after another text was taken: taken again.
      {"type \"Jones\" into \"Name:\"\ntype \"Smi\" into \"Name:\"\n", "Smi"},
  };
  for (const Case& c : cases) {
    std::string name = "Smithson", transcript;
    const int rc = runText(std::string(c.typed) + "press \"OK\"\n", [&name] {
      rt::Window w("test$TFORM", "P1$FORMWINDOW");
      w.bind(w.byEquate("?Name"), rt::bindPicture(name, "@s3"));
      w.open();
      while (w.accept()) {
        if (w.kind() == EventKind::OpenWindow) w.display();
        if (w.kind() == EventKind::Accepted && w.control() == w.byEquate("?OK")) w.acceptAll();
        if (w.kind() == EventKind::Completed) w.post(EventKind::CloseWindow);
      }
    }, transcript);
    EXPECT_EQ(rc, 0) << transcript;
    EXPECT_EQ(name, c.kept) << c.typed;
  }
}

// Selected comes for a move of the focus within the window, never for the window
// being activated again or for the focus staying where it is.
TEST(WindowModel, SelectedOnlyForAMoveOfTheFocus) {
  useTestDefinitions();
  Log log;
  Harness h;
  int step = 0;
  h.run(
      [&] {
        rt::Window w("test$TFORM", "P1$FORMWINDOW");
        w.open();
        while (w.accept()) {
          log.push_back(std::string(rt::eventName(w.kind())) + " " + std::to_string(w.control()));
          if (w.kind() == EventKind::OpenWindow) w.select(4);
          if (w.kind() == EventKind::Accepted) w.post(EventKind::CloseWindow);
        }
      },
      [&](rt::Program& p, rt::HeadlessPresenter& pres) {
        const rt::WindowId id = pres.active();
        switch (step++) {
          case 0:
            p.deliver(id, rt::Event{EventKind::Focus, 4});  // already there
            p.deliver(id, rt::Event{EventKind::GainFocus});
            p.deliver(id, rt::Event{EventKind::Focus, 2});
            p.deliver(id, rt::Event{EventKind::Focus, 2});
            return true;
          case 1:
            p.deliver(id, rt::Event{EventKind::Accepted, 11});
            return true;
          default:
            return false;
        }
      });
  EXPECT_EQ(log, (Log{"OpenWindow 0", "Selected 4", "GainFocus 0", "Selected 2", "Accepted 11", "CloseWindow 0"}));
}

// Hidden or disabled buttons cannot be pressed by the user, but the program can post to them.
TEST(WindowModel, HiddenButtonTakesOnlyPostedEvents) {
  useTestDefinitions();
  Log log;
  Harness h;
  bool sent = false;
  h.run(
      [&] {
        rt::Window w("test$TFORM", "P1$FORMWINDOW");
        const int okC = w.byEquate("?OK");
        w.setHidden(okC, true);
        w.open();
        while (w.accept()) {
          if (w.kind() != EventKind::Accepted) continue;
          log.push_back("accepted " + std::to_string(w.control()));
          if (w.control() == w.byEquate("?Cancel")) w.post(EventKind::Accepted, okC);
          if (w.control() == okC) w.post(EventKind::CloseWindow);
        }
      },
      [&](rt::Program& p, rt::HeadlessPresenter& pres) {
        if (sent) return false;
        sent = true;
        p.deliver(pres.active(), rt::Event{EventKind::Accepted, 10});
        p.deliver(pres.active(), rt::Event{EventKind::Accepted, 11});
        return true;
      });
  EXPECT_EQ(log, (Log{"accepted 11", "accepted 10"}));
}

// A cycled CloseWindow keeps the window open; a break leaves it for the close routine.
TEST(WindowModel, CycleSkipsTheDefaultAction) {
  useTestDefinitions();
  Log log;
  Harness h;
  h.run(
      [&] {
        rt::Window w("test$TFORM", "P1$FORMWINDOW");
        w.open();
        int closes = 0;
        while (w.accept()) {
          if (w.kind() == EventKind::OpenWindow) {
            w.post(EventKind::CloseWindow);
            w.post(EventKind::CloseWindow);
          }
          if (w.kind() == EventKind::CloseWindow && ++closes == 1) {
            log.push_back("refused close");
            w.cycle();
          }
        }
        log.push_back(w.isOpen() ? "open" : "closed");
        rt::Window b("test$TFORM", "P1$FORMWINDOW");
        b.open();
        while (b.accept())
          if (b.kind() == EventKind::OpenWindow) break;
        log.push_back(b.isOpen() ? "open after break" : "closed after break");
      },
      [](rt::Program&, rt::HeadlessPresenter&) { return false; });
  EXPECT_EQ(log, (Log{"refused close", "closed", "open after break"}));
}

TEST(Dialogs, MessageBoxArgumentsAreMadeSound) {
  const struct {
    int buttons, defaultButton;
    const char* shown;
  } cases[] = {
      {rt::button::Yes | rt::button::No, rt::button::No, "buttons Yes|No default No"},
      {rt::button::Yes | rt::button::No, rt::button::Cancel, "buttons Yes|No default Yes"},  // not offered
      {rt::button::Ok | rt::button::Cancel, 0, "buttons Ok|Cancel default Ok"},
      {0, 0, "buttons Ok default Ok"},  // a box must have a button
      {rt::button::Retry | rt::button::Cancel, rt::button::Retry | rt::button::Cancel, "buttons Retry|Cancel default Retry"},
  };
  for (const auto& c : cases) {
    Harness h;
    int got = -1;
    h.run([&] { got = rt::message("t", "c", rt::MessageIcon::Information, c.buttons, c.defaultButton); },
          [](rt::Program& p, rt::HeadlessPresenter& pres) {
            auto pend = pres.pending();
            if (pend.empty()) return false;
            p.answer(pend.back().id(), rt::DialogAnswer{128, std::nullopt});  // Help: offered by none
            pres.answered(pend.back().id(), "Help");
            return true;
          });
    EXPECT_NE(h.transcript.str().find(c.shown), std::string::npos) << h.transcript.str();
    // An answer that is not a button of the box counts as its most cautious one.
    EXPECT_EQ(got, (c.buttons & rt::button::Cancel) ? rt::button::Cancel
                   : (c.buttons & rt::button::No) ? rt::button::No
                                                 : rt::button::Ok);
  }
}

TEST(Dialogs, BusyCursorIsRestoredOnEveryWayOut) {
  Harness h;
  h.run(
      [] {
        rt::BusyCursor outer;
        try {
          rt::BusyCursor inner;
          throw std::runtime_error("fails mid-way");
        } catch (const std::runtime_error&) {
        }
      },
      [](rt::Program&, rt::HeadlessPresenter&) { return false; });
  EXPECT_FALSE(h.presenter.busy());
  EXPECT_NE(h.transcript.str().find("busy on\nbusy off\n"), std::string::npos) << h.transcript.str();
}

TEST(Dialogs, FileDialogAnswersPathOrCancel) {
  for (bool cancel : {false, true}) {
    Harness h;
    std::optional<std::string> got;
    h.run([&] { got = rt::fileDialog(false, "Import", "Import Files|*.CSV|All Files|*.*"); },
          [&](rt::Program& p, rt::HeadlessPresenter& pres) {
            auto pend = pres.pending();
            if (pend.empty()) return false;
            p.answer(pend.back().id(), cancel ? rt::DialogAnswer{} : rt::DialogAnswer{0, "in/x.csv"});
            pres.answered(pend.back().id(), "file");
            return true;
          });
    EXPECT_EQ(got, cancel ? std::nullopt : std::optional<std::string>("in/x.csv"));
  }
}

// Request and response codes belong to each thread.
TEST(ProgramThreads, RequestAndResponseArePerThread) {
  Harness h;
  int32_t seenInThread = -1;
  h.run(
      [&] {
        rt::ProcedureRequest = rt::RequestSelect;
        rt::startThread([&] {
          seenInThread = rt::ProcedureRequest;
          rt::ProcedureResponse = rt::ResponseCompleted;
        });
        rt::yield();
        rt::ProcedureResponse = rt::ResponseCancelled;
      },
      [](rt::Program&, rt::HeadlessPresenter&) { return false; });
  EXPECT_EQ(seenInThread, 0);
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

// On the real clock (a GUI run) a timer thread posts the ticks.
TEST(ProgramThreads, RealClockTimerFires) {
  useTestDefinitions();
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter(transcript);
  int ticks = 0;
  rt::Program program(presenter);
  program.start([&] {
    rt::Window w("test$TFORM", "P1$FORMWINDOW");
    w.setTimer(1);
    w.open();
    while (w.accept())
      if (w.kind() == rt::EventKind::Timer && ++ticks == 3) w.post(rt::EventKind::CloseWindow);
  });
  EXPECT_EQ(program.wait(), 0);
  EXPECT_EQ(ticks, 3);
}

TEST(WindowModel, SizedByTheUserUpdatesTheWindowSize) {
  useTestDefinitions();
  Harness h;
  rt::Rect seen;
  bool sent = false;
  h.run(
      [&] {
        rt::Window w("test$TFORM", "P1$FORMWINDOW");
        w.open();
        while (w.accept())
          if (w.kind() == rt::EventKind::Sized) {
            seen = w.position(0);
            w.post(rt::EventKind::CloseWindow);
          }
      },
      [&](rt::Program& p, rt::HeadlessPresenter& pres) {
        if (sent) return false;
        sent = true;
        rt::Event e{rt::EventKind::Sized};
        e.x = 300;
        e.y = 150;
        p.deliver(pres.active(), e);
        return true;
      });
  EXPECT_EQ(seen, (rt::Rect{10, 10, 300, 150}));
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

TEST(WindowModel, ControlsMadeAndRemovedAtRunTime) {
  useTestDefinitions();
  Harness h;
  Log log;
  h.run(
      [&] {
        rt::Window w("test$TFORM", "P1$FORMWINDOW");
        w.open();
        rt::ControlDef box;
        box.kind = rt::ControlKind::Box;
        box.at = {5, 5, 12, 12};
        const int n = w.createControl(box);
        log.push_back("made " + std::to_string(n) + " last " + std::to_string(w.lastControl()));
        w.setPosition(n, {20, 5, 12, 12});
        w.destroyControl(n);
        log.push_back(w.exists(n) ? "still there" : "gone");
        log.push_back("type " + std::to_string(w.typeOf(n)));
        w.post(rt::EventKind::Accepted, n);  // events for a removed control are dropped
        w.post(rt::EventKind::CloseWindow);
        while (w.accept())
          if (w.kind() == rt::EventKind::Accepted) log.push_back("accepted " + std::to_string(w.control()));
      },
      [](rt::Program&, rt::HeadlessPresenter&) { return false; });
  EXPECT_EQ(log, (Log{"made 12 last 12", "gone", "type 0"}));
  EXPECT_NE(h.transcript.str().find("create #1.12 box\nmove #1.12 20,5,12,12\ndestroy #1.12\n"), std::string::npos)
      << h.transcript.str();
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

TEST(ProgramThreads, HaltInTheMainThreadEndsEveryThread) {
  useTestDefinitions();
  Harness h;
  Log log;
  const int code = h.run(
      [&] {
        rt::startThread([&] {
          rt::Window w("test$TPANEL", "P1$WINDOW");
          w.open();
          while (w.accept()) {
          }
          log.push_back("panel unwound");
        });
        rt::yield();
        log.push_back("halting");
        rt::halt(1);
      },
      [](rt::Program&, rt::HeadlessPresenter&) { return false; });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(log, (Log{"halting", "panel unwound"}));
  EXPECT_EQ(h.transcript.str().find("message"), std::string::npos) << "a halt without text shows no box";
}

// A thread that waits outside program code lets the others run meanwhile.
TEST(ProgramThreads, WaitingWithoutTheBatonLetsOthersRun) {
  Harness h;
  Log log;
  std::promise<void> released;
  h.run(
      [&] {
        rt::startThread([&] {
          log.push_back("second runs");
          released.set_value();
        });
        {
          rt::WithoutBaton outside;
          released.get_future().wait();
        }
        log.push_back("first goes on");
      },
      [](rt::Program&, rt::HeadlessPresenter&) { return false; });
  EXPECT_EQ(log, (Log{"second runs", "first goes on"}));
}

// A presenter that counts the lists it is sent.
class CountingLists : public rt::HeadlessPresenter {
 public:
  using HeadlessPresenter::HeadlessPresenter;
  void setList(rt::WindowId id, int control, const rt::ListContents& contents) override {
    ++sent;
    HeadlessPresenter::setList(id, control, contents);
  }
  int sent = 0;  // read once the program rests
};

// A list's state goes to the presenter when it changes, not again as it stands (a list
// sets its thumb and scroll bar after every move); once the user acted on the list, its
// next setting is sent whatever it is, so that the presenter shows the model's state.
TEST(WindowModel, ListSentOnlyWhenChangedOrMovedByTheUser) {
  useTestDefinitions();
  std::ostringstream transcript;
  CountingLists presenter{transcript};
  std::vector<int> sentAt;
  rt::Program program(presenter, rt::Program::Options{true});
  program.start([&] {
    rt::Window w("test$TPANEL", "P1$WINDOW");
    const int list = w.byEquate("?List");
    w.open();
    while (w.accept()) {
      if (w.kind() == EventKind::OpenWindow) {
        w.setRows(list, {rt::ListRow{{"Ann", "1.00"}}, rt::ListRow{{"Bob", "2.00"}}, rt::ListRow{{"Cal", "3.00"}}}, 1);
        for (int again = 0; again < 3; ++again) {
          w.setThumb(list, 50);
          w.setScrollBar(list, true);
          w.setSelectedRow(list, 1);
        }
        sentAt.push_back(presenter.sent);
      }
      if (w.kind() == EventKind::NewSelection) {
        w.setThumb(list, 50);  // as it stood: sent, the user having moved the list
        w.setThumb(list, 50);
        w.setScrollBar(list, true);
        sentAt.push_back(presenter.sent);
      }
    }
  });
  ASSERT_TRUE(program.waitIdle(std::chrono::minutes(2)));
  const rt::WindowId id = presenter.latest();
  const int list = presenter.definition(id)->byEquate("?List");
  rt::Event chosen{EventKind::NewSelection, list};
  chosen.row = 3;
  program.deliver(id, chosen);
  ASSERT_TRUE(program.waitIdle(std::chrono::minutes(2)));
  EXPECT_EQ(presenter.window(id)->lists.at(list).selected, 3);
  EXPECT_EQ(presenter.window(id)->lists.at(list).thumb, 50);
  program.deliver(id, rt::Event{EventKind::CloseWindow});
  program.wait();
  // The rows and the first thumb at the opening; the state after the user's choice.
  EXPECT_EQ(sentAt, (std::vector<int>{2, 3}));
}

// Holds on to the pages of lists it is sent, as a screen that has not drawn them yet does,
// with a copy of each page's rows as sent.
class HoldingLists : public rt::HeadlessPresenter {
 public:
  using HeadlessPresenter::HeadlessPresenter;
  void setList(rt::WindowId id, int control, const rt::ListContents& contents) override {
    if (holding) held.emplace_back(contents.rows, contents.rows.all());
    HeadlessPresenter::setList(id, control, contents);
  }
  bool holding = true;
  std::vector<std::pair<rt::ListRows, std::vector<rt::ListRow>>> held;
};

// A list's page reaches the presenter shared, not copied. The storage a new page hands
// back for the page after it is never that of a page someone still holds (six held, more
// than the window keeps); once they are let go, their storage is filled again.
TEST(WindowModel, APagesStorageIsFilledAgainOnlyOnceNobodyHoldsIt) {
  useTestDefinitions();
  std::ostringstream transcript;
  HoldingLists presenter{transcript};
  std::vector<size_t> handedBack;  // rows the storage handed back held
  bool shared = true;
  rt::Program program(presenter, rt::Program::Options{true});
  program.start([&] {
    rt::Window w("test$TPANEL", "P1$WINDOW");
    const int list = w.byEquate("?List");
    w.open();
    std::vector<rt::ListRow> storage;
    for (int page = 0; page < 12; ++page) {
      if (page == 6) {
        for (const auto& [rows, sent] : presenter.held) EXPECT_EQ(rows.all(), sent);
        presenter.held.clear();
        presenter.holding = false;
      }
      presenter.forgetShown();  // as a driver does at each action
      storage.resize(static_cast<size_t>(page + 1));
      for (size_t r = 0; r < storage.size(); ++r)
        storage[r] = rt::ListRow{{"Page " + std::to_string(page), "Row " + std::to_string(r)}, {page % 3}};
      w.swapRows(list, storage, 1);
      handedBack.push_back(storage.size());
      const auto seen = presenter.window(w.id());
      const rt::ListRows& shown = seen->lists.at(list).rows;
      shared = shared && &shown[0] == &w.rows(list)[0];
      EXPECT_EQ(shown.size(), static_cast<size_t>(page + 1));
      EXPECT_EQ(shown[static_cast<size_t>(page)].cells[0], "Page " + std::to_string(page));
    }
  });
  program.wait();
  EXPECT_TRUE(shared);
  for (int page = 0; page < 12; ++page) {
    if (page < 6) EXPECT_EQ(handedBack[static_cast<size_t>(page)], 0u) << page;  // each page made anew
    else EXPECT_GT(handedBack[static_cast<size_t>(page)], 0u) << page;           // an earlier page's storage
  }
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

// Input handed over from the driver's thread wakes the program thread it is for, whether
// that thread waits for it or is still busy with earlier input, and the program rests only
// once every event is taken: none is lost or taken twice, each window takes its own in
// order.
TEST(ProgramThreads, EveryEventDeliveredIsTakenOnceInOrder) {
  useTestDefinitions();
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter(transcript);
  constexpr int kEvents = 2000;
  std::vector<int> taken[2];
  const auto takeAll = [&](int thread) {
    rt::Window w("test$TFORM", "P1$FORMWINDOW");
    w.open();
    while (w.accept())
      if (w.kind() == rt::EventKind::MouseUp && w.event().x > 0) {
        taken[thread].push_back(w.event().x);
        if (w.event().x == kEvents) break;
      }
  };
  rt::Program program(presenter, rt::Program::Options{true});
  program.start([&] {
    rt::startThread([&] { takeAll(1); });
    takeAll(0);
    // The program's end would close the other window with its input still queued.
    while (taken[1].size() < kEvents) rt::yield();
  });
  ASSERT_TRUE(program.waitIdle(std::chrono::minutes(2)));
  const std::vector<rt::HeadlessPresenter::ShownWindow> windows = presenter.windows();
  ASSERT_EQ(windows.size(), 2u);
  for (int n = 1; n <= kEvents; ++n) {
    rt::Event e{rt::EventKind::MouseUp, 0};
    e.x = n;
    for (const auto& w : windows) program.deliver(w.id, e);
    // Now and then the program is let come to rest; otherwise input queues while it runs.
    if (n % 7 == 0) {
      ASSERT_TRUE(program.waitIdle(std::chrono::minutes(2))) << n;
    }
  }
  EXPECT_EQ(program.wait(), 0);
  std::vector<int> all(kEvents);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(taken[0], all);
  EXPECT_EQ(taken[1], all);
}

}  // namespace
}  // namespace zt
