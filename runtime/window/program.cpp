/*
 * Runs the threads of one program in turn and carries events, timer ticks and dialog answers to
 * them. The mutex m guards the shared state; holder names the thread that may run, and ready
 * queues those waiting for a turn. A thread that must wait records what it waits for, clears
 * holder and calls dispatch; post, answer or an ending then calls makeReady, which queues it
 * again. Input enters through deliver, lands in a window's channel and is taken out by waitEvent.
 * An ending closes the channels and fills in open answers, so that waits return and the threads
 * unwind before the main thread runs the end hooks and exit procedures.
 */
#include "runtime/window/program.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "runtime/value/heap.h"
#include "runtime/window/hooks.h"
#include "runtime/window/program_impl.h"

namespace rt {
namespace {

// Claimed by the Program constructor and cleared as the last step of the destructor, so threads
// that are still unwinding can find the program through currentImpl.
std::atomic<Program*> gCurrent{nullptr};
// Set once at the top of threadMain; null on an OS thread that threadMain does not run, which is
// how currentImpl and currentThread tell outside callers apart.
thread_local ThreadRec* tlsThread = nullptr;

using State = ThreadRec::State;

}  // namespace

Program::Impl& currentImpl() {
  Program* p = gCurrent.load();
  if (!p || !tlsThread) throw std::logic_error("window operation outside a program thread");
  return p->impl();
}

Program::Impl::Impl(Program& prog, Presenter& pres, Options opts)
    : program(prog), presenter(pres), options(opts), t0(std::chrono::steady_clock::now()) {
  // With a virtual clock there is no timer thread: timers fire only through fireNextTimer.
  if (!options.virtualClock) timerThread = std::thread([this] { timerLoop(); });
}

// ---------------------------------------------------------------- the baton

void Program::Impl::makeReady(ThreadRec* t) {
  // The caller holds m. The dispatch at the end may hand this very thread the baton at once, so
  // its state can already be Running on return; a caller that wants to give up its turn must clear
  // holder first.
  t->state = State::Ready;
  t->waitingOn = 0;
  t->waitingFor = 0;
  ready.push_back(t);
  dispatch();
}

// The caller holds m. Harmless while somebody holds the baton: then nothing is handed over and
// only the idle check is made.
void Program::Impl::dispatch() {
  if (!holder && !ready.empty()) {
    holder = ready.front();
    ready.pop_front();
    holder->state = State::Running;
    if (deferWake)
      wakeLater = holder;
    else
      holder->cv.notify_one();
  }
  if (idle()) {
    if (deferIdle)
      idleLater = true;
    else
      idleCv.notify_all();
  }
}

// The calling thread gives the baton up and waits for its turn again. When that leaves
// the program at rest, the driver waiting for it is told once the lock is released, so
// that it does not wake only to wait for the lock.
void Program::Impl::passBaton(std::unique_lock<std::mutex>& lock, ThreadRec* t) {
  deferIdle = true;
  dispatch();
  deferIdle = false;
  if (std::exchange(idleLater, false)) {
    lock.unlock();
    idleCv.notify_all();
    lock.lock();
  }
  // The lock was open for a moment above, so the baton may already have come back. The
  // notification is then past, but waitTurn looks at holder before it sleeps, so the turn is not
  // lost.
  waitTurn(lock, t);
}

// Input and answers come from outside the program's threads. The thread they hand the
// baton to is woken once the lock is released: woken under it, it would run only to
// wait for the lock again, two more thread switches for every event.
template <typename F>
void Program::Impl::fromOutside(F&& f) {
  ThreadRec* woken = nullptr;
  {
    std::lock_guard lock(m);
    deferWake = true;
    f();
    deferWake = false;
    // One slot is enough: dispatch hands over only when holder is null, so one locked section
    // wakes at most one thread this way.
    woken = std::exchange(wakeLater, nullptr);
  }
  // Thread records live as long as the program, so the one handed the baton is still there.
  if (woken) woken->cv.notify_one();
}

void Program::Impl::waitTurn(std::unique_lock<std::mutex>& lock, ThreadRec* t) {
  t->cv.wait(lock, [&] { return holder == t; });
}

bool Program::Impl::idle() const {
  // Before start nothing is ready either, hence the test of started. A thread inside WithoutBaton
  // comes back without any input, so the program does not count as at rest while outside is above
  // 0.
  return ended || (started && !holder && ready.empty() && outside == 0);
}

ThreadRec* Program::Impl::self() const { return tlsThread; }

// ---------------------------------------------------------------- threads

ThreadRec* Program::Impl::newThread(std::function<void()> body) {
  // The caller holds m and calls launch after releasing it. The dispatch below may name the new
  // thread as holder before its OS thread exists; waitTurn in threadMain then finds its turn
  // already given.
  auto rec = std::make_unique<ThreadRec>();
  ThreadRec* t = rec.get();
  t->no = nextThread++;
  t->body = std::move(body);
  threads[t->no] = std::move(rec);
  // Its place in the turn order is fixed now, before its OS thread runs.
  t->state = State::Ready;
  ready.push_back(t);
  dispatch();
  return t;
}

void Program::Impl::launch(ThreadRec* t, bool isMain) {
  t->os = std::thread([this, t, isMain] { threadMain(t, isMain); });
}

void Program::Impl::recordFailure(const std::string& what) {
  // Takes m itself, so it must not be called with the lock held. The first failure is kept, since
  // later ones often follow from it.
  std::lock_guard lock(m);
  if (failure.empty()) failure = what;
}

void Program::Impl::threadMain(ThreadRec* t, bool isMain) {
  tlsThread = t;
  {
    std::unique_lock lock(m);
    waitTurn(lock, t);
  }
  bool crashed = false;
  try {
    hooks::runThreadStart();
    t->body();
  } catch (const Halted&) {
  } catch (const std::exception& e) {
    recordFailure("thread " + std::to_string(t->no) + " failed: " + e.what());
    crashed = true;
  } catch (...) {
    recordFailure("thread " + std::to_string(t->no) + " failed with an unknown exception");
    crashed = true;
  }
  // Exit code 3 counts only when no code was set before. The thread still holds the baton here, so
  // threads released by the ending queue up behind it.
  if (crashed) beginEnding(3, false);
  if (isMain) endProgram();
  try {
    // For the main thread this comes after endProgram, so its thread-end hooks run after the exit
    // procedures and after the presenter was told the exit code.
    hooks::runThreadEnd();
  } catch (const std::exception& e) {
    recordFailure(std::string("a thread-end hook failed: ") + e.what());
  }
  std::unique_lock lock(m);
  t->state = State::Ended;
  holder = nullptr;
  auto mainIt = threads.find(1);
  // The main thread is waiting in endProgram and must count the running threads again. If two
  // threads end before it gets its turn, the first changes its state to Ready, so the second does
  // not queue it twice.
  if (!isMain && mainIt != threads.end() && mainIt->second->state == State::Joining) makeReady(mainIt->second.get());
  if (isMain) {
    // Set only after the hooks, because wait() returns once it sees this and the Program may then
    // be destroyed.
    ended = true;
    idleCv.notify_all();
    timerQuit = true;
    timerCv.notify_all();
  }
  dispatch();
}

// Sets the exit code (the first one wins), closes every window and releases threads
// that wait for a dialog, so that every accept loop ends and the procedures unwind.
void Program::Impl::beginEnding(int code, bool fromStop) {
  std::vector<RequestId> withdrawn;
  {
    std::lock_guard lock(m);
    // If a thread crashed with code 3, the later beginEnding(0, false) from endProgram leaves the
    // 3 in place.
    if (!exitSet) {
      exitCode = code;
      exitSet = true;
    }
    ending = true;
    stopped = stopped || fromStop;
    for (auto& [id, r] : requests) {
      if (r.answer) continue;
      // The fallback becomes the answer even if the thread has not reached waitAnswer yet; it will
      // find it there. Requests already answered keep their answer.
      r.answer = r.fallback;
      withdrawn.push_back(id);
      auto it = threads.find(r.thread);
      if (it != threads.end() && it->second->state == State::WaitAnswer && it->second->waitingFor == id)
        makeReady(it->second.get());
    }
  }
  // The presenter is called without m, since deliver and answer lock it. After stop() its loop is
  // over, so it is not called, and the channels are closed directly below.
  if (!fromStop)
    for (RequestId id : withdrawn) presenter.withdraw(id);
  if (!fromStop) closeAllWindows();
  else {
    std::lock_guard lock(m);
    for (auto& [id, c] : channels) {
      c.open = false;
      c.events.clear();
    }
    for (auto& [no, t] : threads)
      if (t->state == State::WaitInput) makeReady(t.get());
  }
}

// Closes every window still open, the last opened first; their threads wake and their
// accept loops end.
void Program::Impl::closeAllWindows() {
  std::vector<WindowId> closed;
  {
    std::lock_guard lock(m);
    for (auto it = channels.rbegin(); it != channels.rend(); ++it) {
      if (!it->second.open) continue;
      // Marking the channel closed makes waitEvent return nullopt, and unregisterWindow later
      // returns false for a window closed here.
      it->second.open = false;
      it->second.events.clear();
      closed.push_back(it->first);
      auto t = threads.find(it->second.thread);
      if (t != threads.end() && t->second->state == State::WaitInput && t->second->waitingOn == it->first)
        makeReady(t->second.get());
    }
  }
  for (WindowId id : closed) presenter.closeWindow(id);
}

// The end of the program, run by the main program thread: close every window, wait for
// the other threads, stop the timers, then the end hooks and the exit procedures.
void Program::Impl::endProgram() {
  beginEnding(0, false);
  ThreadRec* t = self();
  std::vector<ThreadRec*> others;
  {
    std::unique_lock lock(m);
    auto running = [&] {
      return std::any_of(threads.begin(), threads.end(),
                         [&](const auto& kv) { return kv.second.get() != t && kv.second->state != State::Ended; });
    };
    // startThread refuses new threads once ending is set, so the number still running can only
    // fall. Each thread that ends wakes this one to look again.
    while (running()) {
      t->state = State::Joining;
      holder = nullptr;
      dispatch();
      waitTurn(lock, t);
    }
    for (auto& [no, rec] : threads)
      if (rec.get() != t) others.push_back(rec.get());
    timerQuit = true;
    timerCv.notify_all();
  }
  // A thread marks itself Ended shortly before its OS thread finishes; joining also waits for that
  // rest, such as its thread-local destructors, before the program-end hooks run.
  for (ThreadRec* o : others)
    if (o->os.joinable()) o->os.join();
  try {
    hooks::runProgramEnd();
  } catch (const std::exception& e) {
    recordFailure(std::string("a program-end hook failed: ") + e.what());
  }
  std::vector<std::function<void()>> procs;
  {
    std::lock_guard lock(m);
    // Taken out under the lock and run without it, so that a procedure may call functions that
    // lock m.
    procs.swap(exitProcedures);
  }
  for (auto it = procs.rbegin(); it != procs.rend(); ++it) {
    // Each procedure has its own try, so one that fails does not keep the earlier registered ones
    // from running.
    try {
      (*it)();
    } catch (const std::exception& e) {
      recordFailure(std::string("an exit procedure failed: ") + e.what());
    }
  }
  int code;
  {
    std::lock_guard lock(m);
    code = exitCode;
  }
  presenter.programEnded(code);
}

// ---------------------------------------------------------------- windows

WindowId Program::Impl::registerWindow(WindowId* below) {
  std::lock_guard lock(m);
  ThreadRec* t = self();
  const WindowId id = nextWindow++;
  Channel& c = channels[id];
  c.id = id;
  c.thread = t->no;
  // A window registered while the program is ending starts closed and gets no OpenWindow event, so
  // its first waitEvent returns nullopt.
  c.open = !ending;
  if (c.open) c.events.push_back(Event{EventKind::OpenWindow});
  *below = t->windows.empty() ? 0 : t->windows.back();
  t->windows.push_back(id);
  return id;
}

bool Program::Impl::unregisterWindow(WindowId id) {
  std::lock_guard lock(m);
  ThreadRec* t = self();
  t->windows.erase(std::remove(t->windows.begin(), t->windows.end(), id), t->windows.end());
  auto it = channels.find(id);
  if (it == channels.end()) return false;
  // True only if the channel was still open; false when an ending closed it first or the id is
  // unknown.
  const bool shown = it->second.open;
  channels.erase(it);
  return shown;
}

bool Program::Impl::channelOpen(WindowId id) const {
  std::lock_guard lock(m);
  auto it = channels.find(id);
  return it != channels.end() && it->second.open;
}

WindowId Program::Impl::topWindow() const {
  std::lock_guard lock(m);
  ThreadRec* t = self();
  return t->windows.empty() ? 0 : t->windows.back();
}

// The caller holds m. If the thread waits for something else, the event stays queued in the
// channel until waitEvent is called for this window.
void Program::Impl::post(WindowId id, Event e) {
  auto it = channels.find(id);
  if (it == channels.end() || !it->second.open) return;  // events for a closed window are dropped
  Channel& c = it->second;
  if (e.user) {
    // Input reaches only the top window of its thread: the others are blocked.
    auto t = threads.find(c.thread);
    if (t == threads.end() || t->second->windows.empty() || t->second->windows.back() != id) return;
  }
  if (e.kind == EventKind::Timer &&
      std::any_of(c.events.begin(), c.events.end(), [](const Event& q) { return q.kind == EventKind::Timer; }))
    return;  // timer events coalesce while queued
  c.events.push_back(std::move(e));
  auto t = threads.find(c.thread);
  if (t != threads.end() && t->second->state == State::WaitInput && t->second->waitingOn == id)
    makeReady(t->second.get());
}

std::optional<Event> Program::Impl::waitEvent(WindowId id) {
  std::unique_lock lock(m);
  ThreadRec* t = self();
  holder = nullptr;
  auto it = channels.find(id);
  // Yield even when an event is waiting, so that the threads take fair turns.
  if (it == channels.end() || !it->second.open || !it->second.events.empty()) {
    // This thread is itself ready, so the program cannot come to rest here and passBaton is not
    // needed. With nobody else queued it gets the baton straight back.
    makeReady(t);
    waitTurn(lock, t);
  } else {
    t->state = State::WaitInput;
    t->waitingOn = id;
    passBaton(lock, t);
  }
  // Looked up again because the lock was released during the wait: the window may have been closed
  // and its events cleared meanwhile.
  it = channels.find(id);
  if (it == channels.end() || !it->second.open || it->second.events.empty()) return std::nullopt;
  Event e = std::move(it->second.events.front());
  it->second.events.pop_front();
  return e;
}

int64_t Program::Impl::nowLocked() const {
  if (options.virtualClock) return virtualNow.load();
  // Hundredths of a second since t0, rounded down: 1239 ms gives 123.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count() / 10;
}

void Program::Impl::setTimer(WindowId id, int64_t period) {
  std::lock_guard lock(m);
  auto it = channels.find(id);
  if (it == channels.end()) return;
  // A period of 0 or less turns the timer off, as timerLoop and fireNextTimer skip it. With the
  // clock at 200, a period of 50 is first due at 250. The notification makes timerLoop work out
  // its sleep anew.
  it->second.period = std::max<int64_t>(period, 0);
  it->second.due = nowLocked() + it->second.period;
  timerCv.notify_all();
}

void Program::Impl::fire(Channel& c) {
  // Counted from the last due time, not from now, so small delays do not add up.
  c.due += c.period;
  post(c.id, Event{EventKind::Timer});
}

void Program::Impl::timerLoop() {
  std::unique_lock lock(m);
  while (!timerQuit) {
    const int64_t now = nowLocked();
    int64_t next = -1;
    for (auto& [id, c] : channels) {
      if (!c.open || c.period <= 0) continue;
      if (c.due <= now) {
        fire(c);
        // With period 100 and due 300, a pass at 350 fires and leaves 400, keeping the rhythm. A
        // pass at 520 also gets 400, which is past, so due becomes 620 and the missed ticks are
        // dropped.
        if (c.due <= now) c.due = now + c.period;  // a late tick is not repeated
      }
      if (next < 0 || c.due < next) next = c.due;
    }
    // No condition is needed on either wait: after any wake-up the loop tests timerQuit and goes
    // through the channels again.
    if (next < 0)
      timerCv.wait(lock);
    else
      timerCv.wait_until(lock, t0 + std::chrono::milliseconds(next * 10));
  }
}

// ---------------------------------------------------------------- requests

RequestId Program::Impl::newRequest(DialogAnswer fallback) {
  std::lock_guard lock(m);
  const RequestId id = nextRequest++;
  PendingRequest& r = requests[id];
  r.thread = self()->no;
  r.fallback = fallback;
  // Only after stop(). In an ending from inside the program the presenter is still there, so a new
  // request waits for a real answer.
  if (ending && stopped) r.answer = fallback;  // nobody is there to answer
  return id;
}

DialogAnswer Program::Impl::waitAnswer(RequestId id) {
  std::unique_lock lock(m);
  ThreadRec* t = self();
  holder = nullptr;
  // The answer may have come before the thread got here. It still goes to the back of the queue,
  // so other ready threads get their turn.
  if (requests[id].answer) {
    makeReady(t);
    waitTurn(lock, t);
  } else {
    t->state = State::WaitAnswer;
    t->waitingFor = id;
    passBaton(lock, t);
  }
  PendingRequest r = requests[id];
  // Once the record is gone, answer() finds nothing under this id and ignores a late reply.
  requests.erase(id);
  return r.answer.value_or(r.fallback);
}

// ---------------------------------------------------------------- Program

Program::Program(Presenter& presenter, Options options)
    : presenter_(presenter), impl_(std::make_unique<Impl>(*this, presenter, options)) {
  keepFreedHeap();
  Program* expected = nullptr;
  // The check and the claim are one atomic step, so two programs made at the same time cannot both
  // succeed.
  if (!gCurrent.compare_exchange_strong(expected, this)) throw std::logic_error("a program is already running");
}

Program::~Program() {
  bool wasStarted;
  {
    std::lock_guard lock(impl_->m);
    wasStarted = impl_->started;
  }
  if (wasStarted) {
    stop();
    wait();
  }
  {
    std::lock_guard lock(impl_->m);
    // Needed for a program that was never started, since endProgram has not stopped its timers.
    // The timer thread uses the Impl and must be joined before that is destroyed.
    impl_->timerQuit = true;
    impl_->timerCv.notify_all();
  }
  if (impl_->timerThread.joinable()) impl_->timerThread.join();
  gCurrent.store(nullptr);
}

Program* Program::current() { return gCurrent.load(); }

void Program::start(std::function<void()> programMain) {
  ThreadRec* t;
  {
    std::lock_guard lock(impl_->m);
    if (impl_->started) throw std::logic_error("the program has already started");
    impl_->started = true;
    // Done under the same lock that sets started, so waitIdle cannot see a started program with
    // nothing to run. This must be thread number 1, which threadMain and wait() look up.
    t = impl_->newThread(std::move(programMain));
  }
  impl_->launch(t, true);
}

int Program::wait() {
  ThreadRec* main = nullptr;
  {
    std::unique_lock lock(impl_->m);
    // Blocks for as long as the program has not been started and ended. The join comes after the
    // lock is released, and a second call just returns the code.
    impl_->idleCv.wait(lock, [&] { return impl_->ended; });
    main = impl_->threads.at(1).get();
  }
  if (main->os.joinable()) main->os.join();
  return exitCode();
}

bool Program::ended() const {
  std::lock_guard lock(impl_->m);
  return impl_->ended;
}

int Program::exitCode() const {
  std::lock_guard lock(impl_->m);
  return impl_->exitCode;
}

std::string Program::failure() const {
  std::lock_guard lock(impl_->m);
  return impl_->failure;
}

void Program::stop() { impl_->beginEnding(0, true); }

void Program::deliver(WindowId window, Event event) {
  // Marks the event as input whatever the caller set, so post applies the top-window rule to it.
  event.user = true;
  impl_->fromOutside([&] { impl_->post(window, std::move(event)); });
}

void Program::answer(RequestId request, DialogAnswer answer) {
  impl_->fromOutside([&] {
    auto it = impl_->requests.find(request);
    // The first answer wins; unknown ids and requests an ending already answered are ignored.
    if (it == impl_->requests.end() || it->second.answer) return;
    it->second.answer = std::move(answer);
    auto t = impl_->threads.find(it->second.thread);
    if (t != impl_->threads.end() && t->second->state == State::WaitAnswer && t->second->waitingFor == request)
      impl_->makeReady(t->second.get());
  });
}

bool Program::waitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(impl_->m);
  return impl_->idleCv.wait_for(lock, limit, [&] { return impl_->idle(); });
}

std::vector<std::string> Program::waiting() const {
  std::lock_guard lock(impl_->m);
  std::vector<std::string> out;
  for (const auto& [no, t] : impl_->threads) {
    const std::string who = "thread " + std::to_string(no);
    if (t->state == State::WaitInput) out.push_back(who + " waits for input in window " + std::to_string(t->waitingOn));
    if (t->state == State::WaitAnswer) out.push_back(who + " waits for the answer to request " + std::to_string(t->waitingFor));
  }
  return out;
}

int64_t Program::now() const { return impl_->nowLocked(); }

bool Program::fireNextTimer(int64_t until) {
  std::lock_guard lock(impl_->m);
  Channel* first = nullptr;
  for (auto& [id, c] : impl_->channels)
    if (c.open && c.period > 0 && (!first || c.due < first->due)) first = &c;
  if (!first || first->due > until) {
    impl_->virtualNow = std::max(impl_->virtualNow.load(), until);
    return false;
  }
  // The clock never goes back, even for an overdue timer. With one timer of period 100 due at 150
  // and until 200, the first call sets the clock to 150 and fires; the next finds 250, sets 200
  // and returns false. Let the program come to rest between calls, or ticks for one window merge
  // in post.
  impl_->virtualNow = std::max(impl_->virtualNow.load(), first->due);
  impl_->fire(*first);
  return true;
}

}  // namespace rt

// ---------------------------------------------------------------- program-thread calls

namespace rt {

ThreadNo startThread(std::function<void()> procedure) {
  Program::Impl& p = currentImpl();
  ThreadRec* t;
  {
    std::lock_guard lock(p.m);
    // Tested under the same lock that adds the thread, so endProgram cannot miss a thread that was
    // let in.
    if (p.ending) return 0;
    t = p.newThread(std::move(procedure));
  }
  // The caller still holds the baton, so the OS thread handle is stored before endProgram can get
  // a turn to join it.
  p.launch(t, false);
  return t->no;
}

ThreadNo currentThread() { return tlsThread && Program::current() ? tlsThread->no : 0; }

bool clockIsVirtual() { return currentImpl().options.virtualClock; }

void yield() {
  Program::Impl& p = currentImpl();
  std::unique_lock lock(p.m);
  ThreadRec* t = p.self();
  // Cleared first, or the dispatch in makeReady would hand nothing over. With B and C queued, a
  // yielding A runs again after both.
  p.holder = nullptr;
  p.makeReady(t);
  p.waitTurn(lock, t);
}

WithoutBaton::WithoutBaton() {
  Program::Impl& p = currentImpl();
  std::lock_guard lock(p.m);
  ThreadRec* t = p.self();
  t->state = State::Outside;
  // Keeps idle() false while the code outside runs, although no thread may hold the baton.
  ++p.outside;
  p.holder = nullptr;
  p.dispatch();
}

WithoutBaton::~WithoutBaton() {
  Program::Impl& p = currentImpl();
  std::unique_lock lock(p.m);
  ThreadRec* t = p.self();
  // Lowered and queued under one lock, so the program never looks at rest in between. The object
  // must be destroyed on the thread that made it, because self() picks the record.
  --p.outside;
  p.makeReady(t);
  p.waitTurn(lock, t);
}

void atExit(std::function<void()> procedure) {
  Program::Impl& p = currentImpl();
  std::lock_guard lock(p.m);
  p.exitProcedures.push_back(std::move(procedure));
}

}  // namespace rt
