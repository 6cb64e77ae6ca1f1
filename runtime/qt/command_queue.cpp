#include "runtime/qt/command_queue.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rt::qt {

CommandQueue::CommandQueue(QObject* parent) : QObject(parent) {
  fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot create the event descriptor of the window server");
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
}

CommandQueue::~CommandQueue() {
  delete notifier_;
  ::close(fd_);
}

// Woken once it has work, the GUI thread runs everything queued until none is left: a
// command pushed behind others needs no wake of its own (an event's half dozen changes made
// as many writes, each waking the GUI thread anew while the program thread went on).
void CommandQueue::push(std::function<void()> command) {
  bool first = false;
  {
    std::lock_guard lock(m_);
    first = queue_.empty();
    queue_.push_back(std::move(command));
  }
  if (first) wake();
}

void CommandQueue::wake() {
  const uint64_t one = 1;
  // A full counter (never in practice) still leaves the descriptor readable.
  while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void CommandQueue::drain() {
  uint64_t count = 0;
  while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  bool rearmed = false;
  while (true) {
    std::function<void()> next;
    bool more = false;
    {
      std::lock_guard lock(m_);
      if (queue_.empty()) return;
      next = std::move(queue_.front());
      queue_.pop_front();
      more = !queue_.empty();
    }
    // A command may run a modal loop (a dialog) that returns only when the user closes
    // it: the commands queued behind it had no wake of their own, so wake once for them,
    // and the modal loop runs them meanwhile.
    if (more && !rearmed) {
      rearmed = true;
      wake();
    }
    next();
  }
}

}  // namespace rt::qt
