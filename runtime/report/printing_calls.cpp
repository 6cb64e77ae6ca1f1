#include "runtime/report/printing_calls.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/window/program.h"

namespace rt::report::service {
namespace {

using Clock = std::chrono::steady_clock;

struct Call : Progress {
  mutable std::mutex m;
  std::condition_variable cv;
  Clock::time_point last = Clock::now();
  bool done = false;
  bool gaveUp = false;

  void answered() override {
    {
      std::lock_guard lock(m);
      last = Clock::now();
    }
    cv.notify_all();
  }
  bool givenUp() const override {
    std::lock_guard lock(m);
    return gaveUp;
  }
};

// The calls given up that still wait on their server, by server. Never destroyed: a call
// may end while the program ends.
struct Hung {
  std::mutex m;
  std::map<std::string, int> calls;
};

Hung& hung() {
  static Hung* h = new Hung;
  return *h;
}

bool stillHung(const std::string& server) {
  Hung& h = hung();
  std::lock_guard lock(h.m);
  const auto it = h.calls.find(server);
  return it != h.calls.end() && it->second > 0;
}

void countHung(const std::string& server, int change) {
  Hung& h = hung();
  std::lock_guard lock(h.m);
  h.calls[server] += change;
}

// False when `limit` passed without an answer; the call is then marked given up.
bool waitFor(Call& c, const std::string& server, std::chrono::milliseconds limit) {
  std::unique_lock lock(c.m);
  while (!c.done) {
    if (Clock::now() >= c.last + limit) {
      c.gaveUp = true;
      countHung(server, 1);  // before the call can see that it was given up
      return false;
    }
    c.cv.wait_until(lock, c.last + limit);
  }
  return true;
}

}  // namespace

bool callWithin(const std::string& server, std::chrono::milliseconds limit, std::function<void(Progress&)> call) {
  // Another call would only wait on the same silence.
  if (stillHung(server)) return false;
  auto c = std::make_shared<Call>();
  std::thread([c, server, call = std::move(call)] {
    call(*c);
    bool gaveUp;
    {
      std::lock_guard lock(c->m);
      c->done = true;
      gaveUp = c->gaveUp;
    }
    c->cv.notify_all();
    if (gaveUp) countHung(server, -1);
  }).detach();
  // The wait is outside program code: the program's other threads go on meanwhile.
  std::optional<rt::WithoutBaton> outside;
  if (rt::currentThread() != 0) outside.emplace();
  return waitFor(*c, server, limit);
}

}  // namespace rt::report::service
