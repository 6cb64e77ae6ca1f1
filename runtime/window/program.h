// Program threads and the run of a program.
//
// Each program thread is an OS thread. Threads take turns: a thread runs program code only
// while it holds the baton, which passes first-in-first-out to threads that became ready,
// and gives it up while it waits in accept(), for a dialog's answer, or in yield(). So the
// globals the threads share need no locks of their own, and a run with several threads
// goes the same way every time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/window/event.h"
#include "runtime/window/presenter.h"

namespace rt {

class Program {
 public:
  struct Options {
    bool virtualClock = false;  // timers run on a clock that only advanceClock() moves
  };
  Program(Presenter& presenter, Options options);
  explicit Program(Presenter& presenter) : Program(presenter, Options{}) {}
  ~Program();  // waits for the program to end
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The one program of this process while it exists; nullptr otherwise.
  static Program* current();
  Presenter& presenter() { return presenter_; }

  // Starts the main program thread. When `programMain` returns (or a halt) the program
  // ends: every window closes, the other threads are waited for, the end hooks run
  // (last registered first) and the presenter is told the exit code.
  void start(std::function<void()> programMain);
  // Blocks until the program has ended; its exit code.
  int wait();
  bool ended() const;
  int exitCode() const;
  // What escaped a program thread (an exception), or empty.
  std::string failure() const;
  // The presenter's loop is over: make every accept() return false so procedures unwind.
  void stop();

  // ---- For presenters and drivers (any thread) ----
  void deliver(WindowId window, Event event);
  void answer(RequestId request, DialogAnswer answer);
  // True once no program thread can run until input arrives (or the program ended);
  // false when `limit` passed first.
  bool waitIdle(std::chrono::milliseconds limit);
  // What each program thread waits for ("thread 2 waits in window 3"), for messages.
  std::vector<std::string> waiting() const;

  // ---- Time, in hundredths of a second ----
  int64_t now() const;
  // Virtual clock: fires the earliest timer due at or before `until`, setting the clock
  // to its time; false (and the clock set to `until`) when none is due.
  bool fireNextTimer(int64_t until);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  Presenter& presenter_;
  std::unique_ptr<Impl> impl_;
};

// ---- Called from program threads ----

// Starts `procedure` in a new program thread; it runs when its turn comes. 0 when the
// program is ending.
ThreadNo startThread(std::function<void()> procedure);
ThreadNo currentThread();
// Lets the other threads run before going on (inside long loops).
void yield();
// True when the program's clock is the virtual one that only a scenario or a test moves:
// work paced by a window's timer then waits for the timer instead of running ahead of
// the script that drives it.
bool clockIsVirtual();
// Gives the baton up around a long blocking wait outside program code (a lock held by
// another process); the code inside must not touch program state.
class WithoutBaton {
 public:
  WithoutBaton();
  ~WithoutBaton();
  WithoutBaton(const WithoutBaton&) = delete;
  WithoutBaton& operator=(const WithoutBaton&) = delete;
};

// A message box modal over the current thread's window; returns the button chosen.
int message(const std::string& text, const std::string& caption, MessageIcon icon = MessageIcon::None,
            int buttons = button::Ok, int defaultButton = 0);
// Shows `text` in a box captioned "Halt" (when not empty) and ends the program with
// `exitCode`: never returns to the caller.
[[noreturn]] void halt(int exitCode = 0, const std::string& text = "");
// Thrown by halt() through the halting thread's procedures; not an error.
struct Halted {};
// Chosen path, or nullopt when cancelled.
std::optional<std::string> fileDialog(bool save, const std::string& title, const std::string& filter,
                                      const std::string& startName = "");
// The system's printer dialog over the current window, starting at `printer`; the chosen
// printer's name, or nullopt when cancelled.
std::optional<std::string> printerDialog(const std::string& title, const std::string& printer);
// Pop-up menu from its text form; the chosen item's number, separators not counted; 0 none.
int popup(const std::string& text);

void beep();
// The wait cursor over every window while it lives.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};
void setDefaultIcon(const std::string& icon);
// The window that the program will open next, named as a Window is: its definition is
// read now and the presenter makes ahead what showing it needs, while the user still
// looks at the current window (the start-up splash, before the main menu).
void prepareWindow(const std::string& procedure, const std::string& label);
void setClipboard(const std::string& text);
void platformRequest(const std::string& what);

// ---- Hooks ----
// Process-wide hooks, run for every program run: at the start and at the end of each
// program thread (in that thread, end hooks last registered first), and at program end
// (in the main program thread, after the other threads ended, last registered first).
using HookId = int;
HookId onThreadStart(std::function<void()> hook);
HookId onThreadEnd(std::function<void()> hook);
HookId onProgramEnd(std::function<void()> hook);
void removeHook(HookId id);
// An exit procedure of this run, run after the program-end hooks (last registered first).
void atExit(std::function<void()> procedure);

}  // namespace rt
