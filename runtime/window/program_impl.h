// Inside of Program: the baton, the program threads, the window channels and timers.
// Only the window module includes this.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/window/program.h"

namespace rt {

struct ThreadRec {
  enum class State { Ready, Running, WaitInput, WaitAnswer, Joining, Outside, Ended };
  ThreadNo no = 0;
  std::thread os;
  std::condition_variable cv;
  State state = State::Ready;
  WindowId waitingOn = 0;
  RequestId waitingFor = 0;
  std::vector<WindowId> windows;  // open windows, last opened last
  std::function<void()> body;
};

// The event queue and timer of one open window.
struct Channel {
  WindowId id = 0;
  ThreadNo thread = 0;
  std::deque<Event> events;
  bool open = true;     // false once the program's end closed it
  int64_t period = 0;   // timer, hundredths; 0 none
  int64_t due = 0;
};

struct PendingRequest {
  ThreadNo thread = 0;
  std::optional<DialogAnswer> answer;
  DialogAnswer fallback;  // given when the program ends before the user answers
};

struct Program::Impl {
  Impl(Program& program, Presenter& presenter, Options options);

  // ---- The baton (all with `m` held) ----
  void makeReady(ThreadRec* t);
  void dispatch();
  void waitTurn(std::unique_lock<std::mutex>& lock, ThreadRec* t);
  bool idle() const;
  ThreadRec* self() const;
  void passBaton(std::unique_lock<std::mutex>& lock, ThreadRec* t);
  // Runs `f` with `m` held, waking the thread it hands the baton to after releasing it.
  template <typename F>
  void fromOutside(F&& f);

  // ---- Threads ----
  ThreadRec* newThread(std::function<void()> body);
  void launch(ThreadRec* t, bool isMain);
  void threadMain(ThreadRec* t, bool isMain);
  void endProgram();
  void beginEnding(int code, bool fromStop);
  void closeAllWindows();
  void recordFailure(const std::string& what);

  // ---- Windows ----
  WindowId registerWindow(WindowId* below);
  bool unregisterWindow(WindowId id);  // true when the presenter still shows it
  bool channelOpen(WindowId id) const;
  void post(WindowId id, Event e);
  std::optional<Event> waitEvent(WindowId id);
  void setTimer(WindowId id, int64_t period);
  void fire(Channel& c);
  void timerLoop();
  int64_t nowLocked() const;
  WindowId topWindow() const;

  // ---- Requests ----
  RequestId newRequest(DialogAnswer fallback);
  DialogAnswer waitAnswer(RequestId id);

  Program& program;
  Presenter& presenter;
  Options options;

  mutable std::mutex m;
  std::condition_variable idleCv;
  std::condition_variable timerCv;
  std::map<ThreadNo, std::unique_ptr<ThreadRec>> threads;
  ThreadNo nextThread = 1;
  ThreadRec* holder = nullptr;
  bool deferWake = false;          // dispatch() leaves the wake to fromOutside()
  ThreadRec* wakeLater = nullptr;  // the thread it handed the baton to meanwhile
  bool deferIdle = false;          // dispatch() leaves telling the driver to passBaton()
  bool idleLater = false;          // the program came to rest meanwhile
  std::deque<ThreadRec*> ready;
  int outside = 0;
  std::map<WindowId, Channel> channels;
  WindowId nextWindow = 1;
  std::map<RequestId, PendingRequest> requests;
  RequestId nextRequest = 1;
  bool started = false, stopped = false, ended = false;
  // Written with `m` held; read without it where a window sends each change (one lock fewer
  // per control shown).
  std::atomic<bool> ending{false};
  int exitCode = 0;
  bool exitSet = false;
  std::string failure;
  int busy = 0;
  std::vector<std::function<void()>> exitProcedures;

  std::atomic<int64_t> virtualNow{0};
  std::chrono::steady_clock::time_point t0;
  std::thread timerThread;
  bool timerQuit = false;
};

// The program and thread record of the calling program thread; throws std::logic_error
// when called outside a program thread.
Program::Impl& currentImpl();

}  // namespace rt
