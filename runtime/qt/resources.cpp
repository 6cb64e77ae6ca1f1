#include "runtime/qt/resources.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStyle>
#include <array>
#include <functional>

namespace rt::qt {
namespace {

constexpr int kSize = 32;

using Painter = std::function<void(QPainter&)>;

QIcon drawn(const Painter& paint) {
  QPixmap pm(kSize, kSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  p.end();
  return QIcon(pm);
}

QIcon standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

void arrow(QPainter& p, qreal angle) {
  p.translate(kSize / 2.0, kSize / 2.0);
  p.rotate(angle);
  QPainterPath path;
  path.moveTo(-11, -4);
  path.lineTo(2, -4);
  path.lineTo(2, -11);
  path.lineTo(13, 0);
  path.lineTo(2, 11);
  path.lineTo(2, 4);
  path.lineTo(-11, 4);
  path.closeSubpath();
  p.setPen(QPen(QColor(0x1f, 0x3d, 0x7a), 1.5));
  p.setBrush(QColor(0x4a, 0x7f, 0xd8));
  p.drawPath(path);
}

void tick(QPainter& p) {
  p.setPen(QPen(QColor(0x1b, 0x8a, 0x2a), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 25), QPointF(26, 7)}));
}

void cross(QPainter& p) {
  p.setPen(QPen(QColor(0xb0, 0x20, 0x20), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(8, 8, 24, 24);
  p.drawLine(24, 8, 8, 24);
}

// The program's window icon: a ledger with a pen line.
void ledger(QPainter& p) {
  p.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.5));
  p.setBrush(QColor(0xf4, 0xf1, 0xe4));
  p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
  p.setBrush(QColor(0x2e, 0x5c, 0xa8));
  p.drawRect(QRectF(5, 3, 5, 26));
  p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
  for (int y = 10; y <= 24; y += 5) p.drawLine(13, y, 24, y);
}

void door(QPainter& p) {
  p.setPen(QPen(QColor(0x50, 0x30, 0x10), 1.5));
  p.setBrush(QColor(0xb8, 0x86, 0x4b));
  p.drawRect(QRectF(4, 3, 14, 26));
  p.save();
  p.scale(0.7, 0.7);
  p.translate(12, 8);
  arrow(p, 0);
  p.restore();
}

void clipboard(QPainter& p) {
  p.setPen(QPen(QColor(0x40, 0x30, 0x20), 1.5));
  p.setBrush(QColor(0xc8, 0x9a, 0x5a));
  p.drawRoundedRect(QRectF(6, 5, 20, 25), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 9, 14, 18));
  p.setBrush(QColor(0x90, 0x90, 0x90));
  p.drawRoundedRect(QRectF(11, 2, 10, 6), 2, 2);
}

void magnifier(QPainter& p) {
  p.setPen(QPen(Qt::black, 3));
  p.setBrush(QColor(0xdd, 0xee, 0xff, 160));
  p.drawEllipse(QRectF(4, 4, 17, 17));
  p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(19, 19, 28, 28);
}

// A sheet coming out of a printer.
void printer(QPainter& p) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 3, 14, 10));
  p.setBrush(QColor(0x90, 0x90, 0x98));
  p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 19, 14, 10));
  p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
  for (int y = 22; y <= 26; y += 2) p.drawLine(11, y, 21, y);
}

// An arrow against a bar: to the first or the last page.
void arrowToBar(QPainter& p, bool right) {
  p.save();
  p.scale(0.8, 0.8);
  p.translate(right ? 0 : 8, 4);
  arrow(p, right ? 0 : 180);
  p.restore();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x3d, 0x7a));
  p.drawRect(right ? QRectF(25, 5, 4, 22) : QRectF(3, 5, 4, 22));
}

// A sheet with a number on it: jump to a page.
void jumpTo(QPainter& p) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 3, 20, 26));
  QFont f = p.font();
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x1f, 0x3d, 0x7a));
  p.drawText(QRectF(6, 3, 20, 26), Qt::AlignCenter, QStringLiteral("#"));
}

// A sheet crossed out: delete the page.
void deletePage(QPainter& p) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 3, 20, 26));
  p.scale(0.8, 0.8);
  p.translate(4, 4);
  cross(p);
}

// A sheet, ticked when it is marked for printing.
void sheet(QPainter& p, bool ticked) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 3, 20, 26));
  if (!ticked) return;
  p.scale(0.8, 0.8);
  p.translate(4, 6);
  tick(p);
}

// Four small sheets: the thumbnails across and down.
void thumbnails(QPainter& p) {
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
  p.setBrush(Qt::white);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) p.drawRect(QRectF(4 + c * 13, 3 + r * 14, 10, 12));
}

struct Named {
  const char* name;
  std::function<QIcon()> make;
};

// Names are compared in lower case, without a leading "~", "icon:" or "idi_" and
// without a file extension.
const std::array<Named, 26>& namedIcons() {
  static const std::array<Named, 26> table{{
      {"exclamation", [] { return standard(QStyle::SP_MessageBoxWarning); }},
      {"warning", [] { return standard(QStyle::SP_MessageBoxWarning); }},
      {"question", [] { return standard(QStyle::SP_MessageBoxQuestion); }},
      {"information", [] { return standard(QStyle::SP_MessageBoxInformation); }},
      {"asterisk", [] { return standard(QStyle::SP_MessageBoxInformation); }},
      {"hand", [] { return standard(QStyle::SP_MessageBoxCritical); }},
      {"application", [] { return drawn(ledger); }},
      {"default", [] { return drawn(ledger); }},
      {"exit", [] { return drawn(door); }},
      {"clipboard", [] { return drawn(clipboard); }},
      {"mark", [] { return drawn(tick); }},
      {"unmark", [] { return drawn(cross); }},
      {"zoom", [] { return drawn(magnifier); }},
      {"arrowleft", [] { return drawn([](QPainter& p) { arrow(p, 180); }); }},
      {"arrowright", [] { return drawn([](QPainter& p) { arrow(p, 0); }); }},
      {"arrowup", [] { return drawn([](QPainter& p) { arrow(p, -90); }); }},
      {"arrowdown", [] { return drawn([](QPainter& p) { arrow(p, 90); }); }},
      {"printer", [] { return drawn(printer); }},
      {"firstpage", [] { return drawn([](QPainter& p) { arrowToBar(p, false); }); }},
      {"lastpage", [] { return drawn([](QPainter& p) { arrowToBar(p, true); }); }},
      {"jump", [] { return drawn(jumpTo); }},
      {"deletepage", [] { return drawn(deletePage); }},
      {"thumbnails", [] { return drawn(thumbnails); }},
      {"openfile", [] { return standard(QStyle::SP_DirOpenIcon); }},
      {"pagemarked", [] { return drawn([](QPainter& p) { sheet(p, true); }); }},
      {"pageunmarked", [] { return drawn([](QPainter& p) { sheet(p, false); }); }},
  }};
  return table;
}

QString resourceKey(const std::string& name) {
  QString k = QString::fromStdString(name).trimmed().toLower();
  if (k.startsWith('~')) k.remove(0, 1);
  for (const char* prefix : {"icon:", "idi_", "idc_"})
    if (k.startsWith(QLatin1String(prefix))) k.remove(0, static_cast<int>(qstrlen(prefix)));
  const int dot = k.lastIndexOf('.');
  if (dot > 0) k.truncate(dot);
  k.remove('_');
  k.remove(' ');
  return k;
}

QIcon& defaultIconSlot() {
  static QIcon icon;
  return icon;
}

}  // namespace

QString findFile(const std::string& name, const QString& folder) {
  const QString wanted = QString::fromStdString(name).trimmed();
  if (wanted.isEmpty()) return {};
  if (QDir::isAbsolutePath(wanted) && QFileInfo::exists(wanted)) return wanted;
  QDir dir(QDir::isAbsolutePath(wanted) ? QStringLiteral("/") : folder);
  const QStringList parts = wanted.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
  for (int i = 0; i < parts.size(); ++i) {
    const bool last = i == parts.size() - 1;
    if (dir.exists(parts[i]) && QFileInfo(dir.filePath(parts[i])).isDir() != last) {
      if (last) return dir.filePath(parts[i]);
      dir.cd(parts[i]);
      continue;
    }
    const auto filters = last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot;
    QString match;
    for (const QString& entry : dir.entryList(filters))
      if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) match = entry;
    if (match.isEmpty()) return {};
    if (last) return dir.filePath(match);
    dir.cd(match);
  }
  return {};
}

QPixmap picture(const std::string& name) {
  const QString path = findFile(name);
  if (path.isEmpty()) return {};
  QPixmap pm(path);
  return pm;
}

QIcon icon(const std::string& name) {
  if (name.empty()) return {};
  const QString path = findFile(name);
  if (!path.isEmpty()) {
    QIcon fromFile(path);
    if (!fromFile.availableSizes().isEmpty() || !QPixmap(path).isNull()) return fromFile;
  }
  const QString key = resourceKey(name);
  for (const auto& n : namedIcons())
    if (key == QLatin1String(n.name)) return n.make();
  return {};
}

QIcon defaultWindowIcon() {
  if (defaultIconSlot().isNull()) defaultIconSlot() = drawn(ledger);
  return defaultIconSlot();
}

void setDefaultWindowIcon(const std::string& name) {
  QIcon i = icon(name);
  defaultIconSlot() = i.isNull() ? drawn(ledger) : i;
}

QIcon listIcon(int number) {
  // The icons lists show by number: 1 the tag mark, 2 the cleared mark, 3-6 arrows.
  switch (number) {
    case 1: return drawn(tick);
    case 2: return drawn(cross);
    case 3: return drawn([](QPainter& p) { arrow(p, 0); });
    case 4: return drawn([](QPainter& p) { arrow(p, 180); });
    case 5: return drawn([](QPainter& p) { arrow(p, -90); });
    case 6: return drawn([](QPainter& p) { arrow(p, 90); });
    default: return {};
  }
}

std::optional<QCursor> cursor(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const QString key = resourceKey(name);
  static const std::array<std::pair<const char*, Qt::CursorShape>, 8> shapes{{
      {"wait", Qt::WaitCursor}, {"arrow", Qt::ArrowCursor}, {"ibeam", Qt::IBeamCursor},
      {"cross", Qt::CrossCursor}, {"hand", Qt::PointingHandCursor}, {"sizeall", Qt::SizeAllCursor},
      {"no", Qt::ForbiddenCursor}, {"appstarting", Qt::BusyCursor},
  }};
  for (auto [n, shape] : shapes)
    if (key == QLatin1String(n)) return QCursor(shape);
  if (key == QLatin1String("zoom")) return QCursor(drawn(magnifier).pixmap(kSize), 12, 12);
  const QPixmap pm = picture(name);
  if (!pm.isNull()) return QCursor(pm);
  return std::nullopt;
}

}  // namespace rt::qt
