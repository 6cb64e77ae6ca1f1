/*
 * Turns names into pictures, icons and cursors, and makes ahead of time what is slow on first use.
 * Pictures and icons try a file first and the drawn resources next, and icons end with the style's
 * own; cursors try the standard shapes before either. File lookups go through findFile, which
 * walks a path folder by folder. The one state kept here is the default window icon, filled on
 * first use. The warm-up functions mostly run the same lookups and drop the results, since only
 * the loading they cause matters.
 */
#include "runtime/qt/resources.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QStyle>
#include <array>

#include <fontconfig/fontconfig.h>

#include "runtime/qt/dialog_units.h"
#include "runtime/qt/drawn_pictures.h"
#include "runtime/qt/fonts.h"

namespace rt::qt {
namespace {

// The message box icons come from the style, so they match the message boxes; so does
// the file dialog's.
QIcon styleIcon(const QString& key) {
  static const std::array<std::pair<const char*, QStyle::StandardPixmap>, 7> table{{
      {"exclamation", QStyle::SP_MessageBoxWarning},
      {"warning", QStyle::SP_MessageBoxWarning},
      {"question", QStyle::SP_MessageBoxQuestion},
      {"information", QStyle::SP_MessageBoxInformation},
      {"asterisk", QStyle::SP_MessageBoxInformation},
      {"hand", QStyle::SP_MessageBoxCritical},
      {"openfile", QStyle::SP_DirOpenIcon},
  }};
  for (auto [name, which] : table)
    if (key == QLatin1String(name)) return QApplication::style()->standardIcon(which);
  return {};
}

const char* const kProgramIcon = "PC04.ICO";

// A static inside the function is built on the first call, not while the program loads, when there
// is no application yet.
QIcon& defaultIconSlot() {
  static QIcon icon;
  return icon;
}

QPixmap fromFile(const std::string& name) {
  const QString path = findFile(name);
  return path.isEmpty() ? QPixmap() : QPixmap(path);
}

}  // namespace

// Each part is tried as written first, and the folder is listed only when that fails. The result
// is empty as soon as one part has no match.
QString findFile(const std::string& name, const QString& folder) {
  const QString wanted = QString::fromStdString(name).trimmed();
  if (wanted.isEmpty()) return {};
  if (QDir::isAbsolutePath(wanted) && QFileInfo::exists(wanted)) return wanted;
  // An absolute path that does not exist as written is walked again from the root, so that its
  // case can differ too; folder then plays no part.
  QDir dir(QDir::isAbsolutePath(wanted) ? QStringLiteral("/") : folder);
  // Every window looks up its icons and cursors here: split without compiling a pattern.
  QString path = wanted;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (int i = 0; i < parts.size(); ++i) {
    const bool last = i == parts.size() - 1;
    // The last part must not be a folder and the earlier ones must be. An exact name of the wrong
    // kind falls through to the listing below.
    if (dir.exists(parts[i]) && QFileInfo(dir.filePath(parts[i])).isDir() != last) {
      if (last) return dir.filePath(parts[i]);
      dir.cd(parts[i]);
      continue;
    }
    const auto filters = last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot;
    QString match;
    // If several entries differ only in case, the last one listed wins.
    for (const QString& entry : dir.entryList(filters))
      if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) match = entry;
    if (match.isEmpty()) return {};
    if (last) return dir.filePath(match);
    dir.cd(match);
  }
  // Reached only when splitting leaves no parts, as for a name of backslashes alone; otherwise the
  // last part has returned above.
  return {};
}

// A file keeps its own size; room only reaches the drawing.
QPixmap picture(const std::string& name, QSize room) {
  if (name.empty()) return {};
  const QPixmap file = fromFile(name);
  return file.isNull() ? drawnPicture(name, room) : file;
}

QIcon icon(const std::string& name) {
  if (name.empty()) return {};
  const QString path = findFile(name);
  if (!path.isEmpty()) {
    QIcon fromFile(path);
    // A QIcon made from a path is not null even if the file cannot be read, so its sizes are
    // checked, and failing that the file is decoded, before the drawn icon is passed over.
    if (!fromFile.availableSizes().isEmpty() || !QPixmap(path).isNull()) return fromFile;
  }
  const QIcon own = drawnIcon(name);
  return own.isNull() ? styleIcon(resourceKey(name)) : own;
}

QIcon programIcon() { return drawnIcon(kProgramIcon); }

QIcon defaultWindowIcon() {
  if (defaultIconSlot().isNull()) defaultIconSlot() = programIcon();
  return defaultIconSlot();
}

// A name that leads to no icon brings back the program's own, so the default does not stay on the
// earlier choice.
void setDefaultWindowIcon(const std::string& name) {
  QIcon i = icon(name);
  defaultIconSlot() = i.isNull() ? programIcon() : i;
}

QIcon listIcon(int number) {
  // The icons lists show by number: 1 the tag mark, 2 the cleared mark, 3-6 arrows.
  static const char* const names[] = {"Mark", "Unmark", "ArrowRight", "ArrowLeft", "ArrowUp", "ArrowDown"};
  // The names count from 0 and the numbers from 1: 3 gives names[2], "ArrowRight".
  if (number < 1 || number > 6) return {};
  return drawnIcon(names[number - 1]);
}

// Standard shape names win even over a file of the same name. An empty name gives no cursor at
// all.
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
  const QPixmap file = fromFile(name);
  if (!file.isNull()) return QCursor(file);
  return drawnCursor(name);
}

void warmUp() {
  for (const char* key : {"exclamation", "question", "information", "hand"}) styleIcon(QLatin1String(key));
  warmUpCursors();
  QImageReader::supportedImageFormats();  // loads the picture readers, as the first picture read does
}

namespace {

void drawAtEverySize(const QIcon& icon) {
  for (const QSize& size : icon.availableSizes()) icon.pixmap(size);
}

}  // namespace

void warmUpWindow(const WindowDef& def) {
  drawAtEverySize(icon(def.icon));
  cursor(def.cursor);
  const FontDef font = resolveFont(def.font, {});
  DialogUnits::of(toQFont(font));
  for (const ControlDef& c : def.controls) {
    cursor(c.cursor);
    // A control with an empty font definition is skipped, as it adds no font of its own to load.
    // Asking for the height makes Qt load the face, which building the QFont alone does not.
    if (c.font != FontDef{}) QFontMetrics(toQFont(resolveFont(c.font, font))).height();
  }
}

// Fontconfig keeps the loaded configuration for the whole process, so a later initialisation finds
// it ready.
void readFontConfiguration() { FcInit(); }

void drawProgramIcon() { drawIconImages(kProgramIcon); }

void warmUpFirstWindow() {
  QFontDatabase::families();
  DialogUnits::of(toQFont(resolveFont({}, {})));
}

}  // namespace rt::qt
