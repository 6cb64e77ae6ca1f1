// A list that shows only the rows the program sent: the program pages through its data
// itself, so scrolling keys, the wheel and the scroll bar become events for the program
// instead of moving a local view. A list flagged "marks" shows the rows the program marked
// as selected, and every click on a row goes to the program with the Ctrl and Shift keys
// held, since the program keeps that selection itself.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QWidget>
#include <functional>
#include <vector>

#include "runtime/window/event.h"
#include "runtime/window/presenter.h"

class QMouseEvent;
class QTableView;
class QScrollBar;

namespace rt::qt {

class RowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RowsModel(std::vector<ListColumn> columns, QObject* parent = nullptr);
  void setRows(ListRows rows);
  // The list's icon table by name; empty: the runtime's numbered icons.
  void setIcons(const std::vector<std::string>& names);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<ListColumn> columns_;
  ListRows rows_;  // shared with the program's window
  std::vector<std::string> iconNames_;
  std::vector<QIcon> icons_;
};

class ListControl : public QWidget {
  Q_OBJECT
 public:
  // `send` takes the events for the program, already addressed to this list.
  ListControl(const ControlDef& def, std::function<int(int)> unitsToPixelsX, std::function<void(Event)> send,
              QWidget* parent);
  void setContents(const ListContents& contents);
  QTableView* view() const { return view_; }
  QScrollBar* scrollBar() const { return bar_; }
  const ListContents& contents() const { return contents_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitRows();
  void barAction(int action);
  void userSelected(int row);
  void showMarks(const ListContents& contents);
  bool markingClick(QMouseEvent* event);

  std::function<void(Event)> send_;
  RowsModel* model_;
  QTableView* view_;
  QScrollBar* bar_;
  ListContents contents_;
  bool applying_ = false;
  bool marks_ = false;
  bool headers_ = false, hscroll_ = false;
};

}  // namespace rt::qt
