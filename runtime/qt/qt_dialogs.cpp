// Message boxes, file dialogs and pop-up menus of the Qt presenter. Each opens without a
// nested event loop, modal over its own thread's window only, and answers through the
// program when the user is done with it.
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <memory>

#include "runtime/qt/fonts.h"
#include "runtime/qt/qt_presenter.h"
#include "runtime/qt/resources.h"
#include "runtime/qt/window_widget.h"
#include "runtime/window/popup.h"

namespace rt::qt {
namespace {

// The order matters beyond lookup: message adds the buttons in this order, and the first one
// present becomes the default when the request names none that is shown. With Yes and No requested
// and no default, that is Yes.
constexpr std::array<std::pair<int, QMessageBox::StandardButton>, 8> kButtons{{
    {button::Ok, QMessageBox::Ok},       {button::Yes, QMessageBox::Yes},
    {button::No, QMessageBox::No},       {button::Abort, QMessageBox::Abort},
    {button::Retry, QMessageBox::Retry}, {button::Ignore, QMessageBox::Ignore},
    {button::Cancel, QMessageBox::Cancel}, {button::Help, QMessageBox::Help},
}};

QMessageBox::Icon boxIcon(MessageIcon i) {
  switch (i) {
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Hand: return QMessageBox::Critical;
    case MessageIcon::SystemLogo:  // drawn from the program's own icon below
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

void showModal(QWidget* d, QWidget* parent) {
  // Window-modal over its own thread's window; with no window it blocks nothing.
  d->setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
  // show() returns at once, unlike exec(), so the callers connect their handlers and record the
  // dialog before they come here.
  d->show();
  d->raise();
  d->activateWindow();
}

}  // namespace

// A button outside the table gives 0, the same answer message sends for a box closed without a
// button.
int buttonCode(int standard) {
  for (auto [code, b] : kButtons)
    if (b == standard) return code;
  return 0;
}

int standardButton(int code) {
  for (auto [c, b] : kButtons)
    if (c == code) return b;
  return QMessageBox::NoButton;
}

// The filter is read as pairs of description and patterns. A trailing part without a partner is
// dropped: "Desc|*.CSV|Rest" splits into three parts and yields one entry. Text without any "|"
// yields no pair and falls back to "All Files (*)".
QStringList nameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = displayText(filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString desc = parts[i].trimmed();
    QStringList patterns;
    bool all = false;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString pat = p.trimmed();
      // One catch-all pattern takes over the whole entry: "*.CSV;*.*" becomes "(*)". "*.*" is
      // rewritten because Qt would take the dot literally and leave out names without one.
      if (pat == QLatin1String("*.*") || pat == QLatin1String("*")) {
        all = true;
        continue;
      }
      // The check for duplicates keeps "*.CSV" to two patterns, itself and "*.csv", while "*.Csv"
      // gives three.
      for (const QString& v : {pat, pat.toLower(), pat.toUpper()})
        if (!patterns.contains(v)) patterns << v;
    }
    // Both values go in through one arg call, so a "%2" inside the description is not mistaken for
    // a placeholder.
    out << QStringLiteral("%1 (%2)").arg(desc, all ? QStringLiteral("*") : patterns.join(' '));
  }
  if (out.isEmpty()) out << QStringLiteral("All Files (*)");
  return out;
}

// Null both when no window was named and when the named one has closed by the time the queued
// request runs. The dialog then opens without a parent, and showModal makes it non-modal.
QWidget* QtPresenter::parentFor(WindowId over) const { return over ? window(over) : nullptr; }

// The openers here share one pattern: build a widget that deletes itself on close, connect its
// outcomes to answer, record it in dialogs_ under the request id, then show it. The program gets
// at most one answer for each request.
void QtPresenter::message(const MessageRequest& m) {
  QWidget* parent = parentFor(m.over);
  auto* box = new QMessageBox(parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(displayText(m.caption));
  box->setText(displayText(m.text));
  // Without this Qt guesses the format, and program text that happens to look like HTML would be
  // rendered as markup.
  box->setTextFormat(Qt::PlainText);
  if (m.icon == MessageIcon::SystemLogo) box->setIconPixmap(defaultWindowIcon().pixmap(32));
  else box->setIcon(boxIcon(m.icon));
  QAbstractButton* fallback = nullptr;
  // m.buttons is a set of bits, one for each code, so several table rows can match.
  for (auto [code, std] : kButtons)
    if (m.buttons & code) {
      QAbstractButton* b = box->addButton(std);
      if (code == m.defaultButton) box->setDefaultButton(static_cast<QPushButton*>(b));
      if (!fallback) fallback = b;
    }
  if (!box->defaultButton() && fallback) box->setDefaultButton(static_cast<QPushButton*>(fallback));
  const RequestId id = m.id;
  // Shared between the two handlers below, because a click on a button raises both buttonClicked
  // and finished. Whichever runs first sets the flag and the other does nothing.
  auto done = std::make_shared<bool>(false);
  QObject::connect(box, &QMessageBox::buttonClicked, box, [this, box, id, done](QAbstractButton* b) {
    if (*done) return;
    *done = true;
    answer(id, DialogAnswer{buttonCode(box->standardButton(b)), std::nullopt});
  });
  // A missing dialogs_ entry means that withdraw has taken the box away, and the program must then
  // get no answer from it.
  QObject::connect(box, &QDialog::finished, box, [this, id, done] {
    // Closed some other way (the title bar): the program counts it as its cautious button.
    if (*done || !dialogs_.count(id)) return;
    *done = true;
    answer(id, DialogAnswer{0, std::nullopt});
  });
  // Recorded before it is shown, since the handler for closing takes an id missing from the map as
  // withdrawn and stays silent.
  dialogs_[id] = box;
  showModal(box, parent);
}

void QtPresenter::fileDialog(const FileDialogRequest& f) {
  QWidget* parent = parentFor(f.over);
  auto* d = new QFileDialog(parent, displayText(f.title));
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setOption(QFileDialog::DontUseNativeDialog);  // a portal dialog would leave the window server
  d->setAcceptMode(f.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving has to accept a name that does not exist yet; opening takes one existing file. Either
  // way a single path comes back.
  d->setFileMode(f.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d->setNameFilters(nameFilters(f.filter));
  if (!f.startName.empty()) {
    // Paths are converted with the file system's own encoding here and turned back with encodeName
    // in the answer, not with displayText as the title is. A start name that is a folder only sets
    // where the dialog opens; anything else is preselected as the file.
    const QString start = QFile::decodeName(QByteArray::fromStdString(f.startName));
    if (QFileInfo(start).isDir()) d->setDirectory(start);
    else d->selectFile(start);
  }
  const RequestId id = f.id;
  auto done = std::make_shared<bool>(false);
  QObject::connect(d, &QFileDialog::fileSelected, d, [this, id, done](const QString& path) {
    if (*done) return;
    *done = true;
    answer(id, DialogAnswer{1, QFile::encodeName(path).toStdString()});
  });
  // Covers Cancel, Escape and the title bar alike: 0 and no path, against 1 with a path for a
  // chosen file.
  QObject::connect(d, &QDialog::rejected, d, [this, id, done] {
    if (*done || !dialogs_.count(id)) return;
    *done = true;
    answer(id, DialogAnswer{0, std::nullopt});
  });
  dialogs_[id] = d;
  showModal(d, parent);
}

void QtPresenter::popup(const PopupRequest& p) {
  QWidget* parent = parentFor(p.over);
  auto* menu = new QMenu(parent);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  int number = 0;
  for (const PopupItem& item : p.items) {
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(displayText(item.text));
    // Numbers start at 1 and skip separators but count disabled items: for Open, a separator and
    // Close, Close is 2. That leaves 0 free to mean that nothing was chosen.
    a->setData(++number);
    a->setCheckable(item.checkable);
    a->setChecked(item.checked);
    a->setEnabled(!item.disabled);
  }
  const RequestId id = p.id;
  auto done = std::make_shared<bool>(false);
  QObject::connect(menu, &QMenu::triggered, menu, [this, id, done](QAction* a) {
    if (*done) return;
    *done = true;
    answer(id, DialogAnswer{a->data().toInt(), std::nullopt});
  });
  QObject::connect(menu, &QMenu::aboutToHide, menu, [this, id, done] {
    // The chosen item is reported after the menu hides; wait for it before saying "none".
    QTimer::singleShot(0, [this, id, done] {
      // By this turn of the loop triggered has set the flag if an item was chosen. Only the id and
      // the flag are consulted, not the menu, which may be deleted by now.
      if (*done || !dialogs_.count(id)) return;
      *done = true;
      answer(id, DialogAnswer{0, std::nullopt});
    });
  });
  dialogs_[id] = menu;
  // The menu opens at the pointer, unless its window is visible and the pointer is elsewhere, when
  // it opens at the window's centre. popup() returns at once, as show() does for the dialogs.
  menu->popup(parent && parent->isVisible() && !parent->underMouse() ? parent->mapToGlobal(parent->rect().center())
                                                                      : QCursor::pos());
}

// The printer dialog chooses a printer only: copies, collation and printing into a file
// are the report's own options.
void QtPresenter::printDialog(const PrintDialogRequest& r) {
  QWidget* parent = parentFor(r.over);
  // QPrintDialog does not own the printer it is given. The accepted handler holds a reference as
  // well, so the printer lives as long as that connection, which ends with the dialog.
  auto printer = std::make_shared<QPrinter>();
  if (!r.printer.empty()) printer->setPrinterName(displayText(r.printer));
  auto* d = new QPrintDialog(printer.get(), parent);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle(displayText(r.title));
  d->setOptions(QAbstractPrintDialog::PrintDialogOptions());
  const RequestId id = r.id;
  auto done = std::make_shared<bool>(false);
  QObject::connect(d, &QDialog::accepted, d, [this, id, done, printer] {
    if (*done) return;
    *done = true;
    answer(id, DialogAnswer{1, programText(printer->printerName())});
  });
  QObject::connect(d, &QDialog::rejected, d, [this, id, done] {
    if (*done || !dialogs_.count(id)) return;
    *done = true;
    answer(id, DialogAnswer{0, std::nullopt});
  });
  dialogs_[id] = d;
  showModal(d, parent);
}

}  // namespace rt::qt
