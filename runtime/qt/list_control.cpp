#include "runtime/qt/list_control.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "runtime/qt/dialog_units.h"
#include "runtime/qt/fonts.h"
#include "runtime/qt/key_codes.h"
#include "runtime/qt/resources.h"

namespace rt::qt {
namespace {

QIcon ball(const QColor& colour) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(12, 11), 16);
  g.setColorAt(0, colour.lighter(170));
  g.setColorAt(1, colour);
  p.setPen(QPen(colour.darker(150), 1.5));
  p.setBrush(g);
  p.drawEllipse(QRectF(5, 5, 22, 22));
  return QIcon(pm);
}

// An icon of a list's own table by its name: a file in the data folder, else one of the
// runtime's icons, else a drawn stand-in for the marks and balls lists use.
QIcon namedListIcon(const std::string& name) {
  QIcon i = icon(name);
  if (!i.isNull()) return i;
  QString key = QString::fromStdString(name).trimmed().toLower();
  if (key.startsWith('~')) key.remove(0, 1);
  if (const int dot = key.lastIndexOf('.'); dot > 0) key.truncate(dot);
  if (key == QLatin1String("check")) return listIcon(1);
  static const std::array<std::pair<const char*, QColor>, 4> balls{{
      {"blueb", QColor(0x2a, 0x5c, 0xd8)}, {"greenb", QColor(0x1f, 0x9a, 0x32)},
      {"redb", QColor(0xc8, 0x22, 0x22)}, {"yellowb", QColor(0xe0, 0xc0, 0x10)},
  }};
  for (const auto& [n, c] : balls)
    if (key == QLatin1String(n)) return ball(c);
  return {};
}

}  // namespace

RowsModel::RowsModel(std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
  if (columns_.empty()) columns_.push_back(ListColumn{});
}

void RowsModel::setRows(ListRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void RowsModel::setIcons(const std::vector<std::string>& names) {
  if (names == iconNames_) return;
  iconNames_ = names;
  icons_.clear();
  for (const std::string& n : names) icons_.push_back(namedListIcon(n));
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole});
}

int RowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const ListRow& row = rows_[static_cast<size_t>(index.row())];
  const auto col = static_cast<size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole: {
      // A text field's padding is no part of what it shows: kept, it would make a column
      // narrower than the field cut short even a short text.
      if (col >= row.cells.size()) return QString();
      QString text = displayText(row.cells[col]);
      while (text.endsWith(QLatin1Char(' '))) text.chop(1);
      return text;
    }
    case Qt::DecorationRole: {
      if (col >= row.icons.size() || row.icons[col] <= 0) return {};
      const auto n = static_cast<size_t>(row.icons[col]);
      if (iconNames_.empty()) return listIcon(row.icons[col]);
      if (n <= icons_.size() && !icons_[n - 1].isNull()) return icons_[n - 1];
      return {};
    }
    case Qt::TextAlignmentRole: {
      const ListColumn& c = columns_[col];
      const Qt::Alignment h = c.centred ? Qt::AlignHCenter : c.right ? Qt::AlignRight : Qt::AlignLeft;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section >= static_cast<int>(columns_.size())) return {};
  const ListColumn& c = columns_[static_cast<size_t>(section)];
  if (role == Qt::TextAlignmentRole) {
    const std::string& a = c.headerAlign;
    const bool centre = a == "centre" || (a.empty() && c.centred);
    const bool right = a == "right" || (a.empty() && !c.centred && c.right);
    return QVariant::fromValue((centre ? Qt::AlignHCenter : right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  return displayText(c.header);
}

ListControl::ListControl(const ControlDef& def, std::function<int(int)> unitsToPixelsX,
                         std::function<void(Event)> send, QWidget* parent)
    : QWidget(parent), send_(std::move(send)) {
  model_ = new RowsModel(def.columns, this);
  view_ = new QTableView(this);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  marks_ = std::find(def.flags.begin(), def.flags.end(), "marks") != def.flags.end();
  view_->setSelectionMode(marks_ ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setHorizontalScrollBarPolicy(def.hscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view_->verticalHeader()->hide();
  view_->setShowGrid(false);
  view_->setWordWrap(false);
  view_->setTabKeyNavigation(false);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  bool headers = false;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const ListColumn& c = def.columns[i];
    headers = headers || !c.header.empty();
    if (c.width > 0) view_->setColumnWidth(static_cast<int>(i), unitsToPixelsX(c.width));
    view_->horizontalHeader()->setSectionResizeMode(static_cast<int>(i),
                                                    c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
  }
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->horizontalHeader()->setVisible(headers);
  headers_ = headers;
  hscroll_ = def.hscroll;
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);

  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setRange(0, 100);
  bar_->setPageStep(10);
  bar_->setVisible(def.vscroll);
  connect(bar_, &QScrollBar::actionTriggered, this, [this](int a) { barAction(a); });
  connect(bar_, &QScrollBar::sliderReleased, this, [this] {
    if (applying_) return;
    send_(Event{EventKind::ScrollDrag, 0, 0, bar_->value()});
    // The thumb goes back where the program put it until the program moves it: a drag
    // that leads nowhere leaves it where it was.
    if (contents_.thumb >= 0) {
      applying_ = true;
      bar_->setSliderPosition(contents_.thumb);
      applying_ = false;
    }
  });

  fitRows();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(bar_);
  setFocusProxy(view_);

  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) {
            if (!applying_ && now.isValid()) userSelected(now.row() + 1);
          });
  connect(view_, &QAbstractItemView::doubleClicked, this, [this] {
    if (!applying_) send_(Event{EventKind::Key, 0, key::MouseLeft2});
  });
}

// The header is as high as the window model counts it (kListRowHeight dialog units), and
// the rows share what is left below it: exactly as many as the model counts for the
// list's height fit, whole, so the page the program sends fills the list.
void ListControl::fitRows() {
  const DialogUnits u = DialogUnits::of(view_->font());
  view_->horizontalHeader()->setFixedHeight(u.y(kListRowHeight));
  const int rows = visibleListRows(Rect{0, 0, 0, u.unitsY(height())}, headers_, hscroll_);
  const int room = view_->viewport()->height();
  view_->verticalHeader()->setMinimumSectionSize(1);
  view_->verticalHeader()->setDefaultSectionSize(std::max(1, room / rows));
}

void ListControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) fitRows();
  QWidget::changeEvent(event);
}

void ListControl::setContents(const ListContents& c) {
  applying_ = true;
  model_->setIcons(c.icons);
  if (c.rows != contents_.rows) model_->setRows(c.rows);
  contents_ = c;
  if (marks_)
    showMarks(c);
  else if (c.selected > 0 && c.selected <= static_cast<int>(c.rows.size()))
    view_->selectionModel()->setCurrentIndex(model_->index(c.selected - 1, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  else
    view_->selectionModel()->clearSelection();
  bar_->setVisible(c.scrollBar);
  if (c.thumb >= 0) bar_->setValue(c.thumb);
  applying_ = false;
}

// The marked rows are the selection; the highlighted row is only the current one.
void ListControl::showMarks(const ListContents& c) {
  QItemSelection marked;
  for (size_t i = 0; i < c.rows.size(); ++i)
    if (c.rows[i].marked) {
      const int r = static_cast<int>(i);
      marked.select(model_->index(r, 0), model_->index(r, model_->columnCount() - 1));
    }
  QItemSelectionModel* s = view_->selectionModel();
  if (c.selected > 0 && c.selected <= static_cast<int>(c.rows.size()))
    s->setCurrentIndex(model_->index(c.selected - 1, 0), QItemSelectionModel::NoUpdate);
  s->select(marked, QItemSelectionModel::ClearAndSelect);
}

// A click on a row of a marking list: the program decides what it marks.
bool ListControl::markingClick(QMouseEvent* m) {
  if (m->button() != Qt::LeftButton) return false;
  const QModelIndex at = view_->indexAt(m->position().toPoint());
  view_->setFocus(Qt::MouseFocusReason);
  if (!at.isValid()) return true;
  int code = key::MouseLeft;
  if (m->modifiers() & Qt::ControlModifier) code |= key::Ctrl;
  if (m->modifiers() & Qt::ShiftModifier) code |= key::Shift;
  contents_.selected = at.row() + 1;
  send_(Event{EventKind::NewSelection, 0, code, 0, 0, at.row() + 1});
  return true;
}

void ListControl::userSelected(int row) {
  if (row == contents_.selected) return;
  contents_.selected = row;
  send_(Event{EventKind::NewSelection, 0, 0, 0, 0, row});
}

void ListControl::barAction(int action) {
  if (applying_) return;
  static constexpr std::array<std::pair<int, EventKind>, 6> kActions{{
      {QAbstractSlider::SliderSingleStepAdd, EventKind::ScrollDown},
      {QAbstractSlider::SliderSingleStepSub, EventKind::ScrollUp},
      {QAbstractSlider::SliderPageStepAdd, EventKind::PageDown},
      {QAbstractSlider::SliderPageStepSub, EventKind::PageUp},
      {QAbstractSlider::SliderToMinimum, EventKind::ScrollTop},
      {QAbstractSlider::SliderToMaximum, EventKind::ScrollBottom},
  }};
  for (auto [a, kind] : kActions)
    if (a == action) {
      send_(Event{kind});
      // The thumb stays where the program puts it.
      if (contents_.thumb >= 0) bar_->setSliderPosition(contents_.thumb);
    }
}

bool ListControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == view_->viewport()) fitRows();
  if (event->type() == QEvent::KeyPress && watched == view_) {
    auto* k = static_cast<QKeyEvent*>(event);
    const int code = keyCode(*k);
    // Moving and paging belong to the program, which holds the rest of the rows.
    static constexpr std::array<int, 6> kPaging{key::Up, key::Down, key::PgUp, key::PgDn, key::Home, key::End};
    const int bare = code & ~(key::Ctrl | key::Shift | key::Alt);
    for (int p : kPaging)
      if (p == bare) {
        send_(Event{EventKind::Key, 0, code});
        return true;
      }
    // Typed characters and the keys that act on a row go to the program too (its locator,
    // Insert, Delete, Enter, Ctrl+Enter): the list never searches by itself; Enter still
    // presses the window's default button when it has one. Tab, Esc, the function keys and
    // Left and Right keep their meaning for the window and the columns.
    static constexpr std::array<int, 5> kForRows{key::Space, key::Backspace, key::Insert, key::Delete, key::Enter};
    const bool character = key::isCharacter(code);
    const bool forRows = std::find(kForRows.begin(), kForRows.end(), bare) != kForRows.end();
    if (!character && !forRows) {
      // A character the code page lacks types nothing; Qt would search the rows with it.
      const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      return plain && !k->text().isEmpty() && k->text().at(0).isPrint();
    }
    send_(Event{EventKind::Key, 0, code});
    return true;
  }
  if (marks_ && watched == view_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) return markingClick(static_cast<QMouseEvent*>(event));
    // Dragging or double-clicking would change Qt's own selection.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonDblClick) return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == view_->viewport() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // The row under the pointer is chosen first, so the program's menu acts on it.
    const QModelIndex at = view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (at.isValid()) userSelected(at.row() + 1);
    send_(Event{EventKind::Key, 0, key::MouseRight});
    return true;
  }
  if (event->type() == QEvent::Wheel && watched == view_->viewport()) {
    const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(steps); ++i) send_(Event{steps > 0 ? EventKind::ScrollUp : EventKind::ScrollDown});
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace rt::qt
