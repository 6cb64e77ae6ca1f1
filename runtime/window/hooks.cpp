/*
 * Keeps callbacks for thread start, thread end and program end in one list behind one mutex.
 * Registering appends a hook and returns the id that removeHook() takes; the run functions pick
 * the hooks of one kind and call them on the calling thread. Start hooks run in order of
 * registration, end hooks in reverse.
 */
#include "runtime/window/hooks.h"

#include <mutex>
#include <vector>

#include "runtime/window/program.h"

namespace rt {
namespace {

enum class When { ThreadStart, ThreadEnd, ProgramEnd };

struct Hook {
  HookId id;
  When when;
  std::function<void()> fn;
};

std::mutex gMutex;
std::vector<Hook> gHooks;
HookId gNext = 1;

HookId add(When when, std::function<void()> fn) {
  std::lock_guard lock(gMutex);
  gHooks.push_back(Hook{gNext, when, std::move(fn)});
  return gNext++;
}

// Copies the hooks first, so a hook may register or remove hooks.
void run(When when, bool reverse) {
  std::vector<std::function<void()>> fns;
  {
    // Held only while copying. A hook removed after this point is still called in the current run,
    // because the copy keeps it.
    std::lock_guard lock(gMutex);
    for (const auto& h : gHooks)
      if (h.when == when) fns.push_back(h.fn);
  }
  if (reverse)
    for (auto it = fns.rbegin(); it != fns.rend(); ++it) (*it)();
  else
    for (auto& f : fns) f();
}

}  // namespace

HookId onThreadStart(std::function<void()> hook) { return add(When::ThreadStart, std::move(hook)); }
HookId onThreadEnd(std::function<void()> hook) { return add(When::ThreadEnd, std::move(hook)); }
HookId onProgramEnd(std::function<void()> hook) { return add(When::ProgramEnd, std::move(hook)); }

void removeHook(HookId id) {
  std::lock_guard lock(gMutex);
  // An id that is not in the list removes nothing.
  std::erase_if(gHooks, [id](const Hook& h) { return h.id == id; });
}

namespace hooks {
void runThreadStart() { run(When::ThreadStart, false); }
void runThreadEnd() { run(When::ThreadEnd, true); }
void runProgramEnd() { run(When::ProgramEnd, true); }
}  // namespace hooks

}  // namespace rt
