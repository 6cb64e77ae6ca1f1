// Work handed from program threads to the GUI thread. Program threads push copies and
// return at once; an eventfd watched by a socket notifier wakes the GUI thread, which runs
// the work in the order it was pushed, until the queue is empty. The GUI thread never waits
// for a program thread.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

class QSocketNotifier;

namespace rt::qt {

class CommandQueue : public QObject {
  Q_OBJECT
 public:
  explicit CommandQueue(QObject* parent = nullptr);  // on the GUI thread
  ~CommandQueue() override;

  // Any thread.
  void push(std::function<void()> command);
  // GUI thread: runs what is queued now (also called by the notifier).
  void drain();

 private:
  void wake();  // makes the descriptor readable

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  std::mutex m_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace rt::qt
