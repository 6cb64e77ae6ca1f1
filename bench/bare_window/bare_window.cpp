// The bare side of bench_startup's Desktop run: what Qt Widgets alone needs on this machine
// to bring one top-level window with a label to the screen. It links Qt Widgets and nothing
// of the program, and writes the window's first paint into the file ZANDREL_PAINT_LOG
// names, on the same clock, in the same form and at the same moment as the program's own
// windows do (the turn of the event loop after the window's first paint event), then waits
// to be ended.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "runtime/qt/paint_log.h"

namespace {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(rt::qt::PaintLog& log) : log_(log) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, this, [this] { log_.write("paint", 1, "Bare"); });
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  rt::qt::PaintLog& log_;
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* path = std::getenv("ZANDREL_PAINT_LOG");
  rt::qt::PaintLog log(path ? path : "");
  FirstPaint first(log);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Acme Builder"), &window));
  window.installEventFilter(&first);
  window.show();
  return QApplication::exec();
}
