// Pictures, icons and cursors by the names the program gives them: a file in the current
// folder (names compared without regard to case, as the program wrote them), else one of
// the program's own drawn resources. A name that is neither gives an empty result, which
// is no error: the control shows without it.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <optional>
#include <string>

#include "runtime/window/definition.h"

namespace rt::qt {

// The path of `name` in `folder` (or below it, for names with a folder part), matching each
// part without regard to case; empty when there is none.
QString findFile(const std::string& name, const QString& folder = QStringLiteral("."));
// A picture: the file, or the program's own drawing (at its own size, or as large as fits
// into `room` when that is given).
QPixmap picture(const std::string& name, QSize room = {});
QIcon icon(const std::string& name);
// The program's own icon, drawn afresh at every size from 16 to 256 pixels: its desktop
// entry's, and the one windows show until the program names another default.
QIcon programIcon();
// The icon windows show when their definition names none (changed by the program).
QIcon defaultWindowIcon();
void setDefaultWindowIcon(const std::string& name);
// The icon of a list cell by its number; null for 0 and numbers without an icon.
QIcon listIcon(int number);
std::optional<QCursor> cursor(const std::string& name);
// Makes once what is slow the first time and alike for every window: the style's message
// icons, which read the desktop's icon theme, the program's drawn cursors and Qt's picture
// readers (plugins, which a menu bar's own icon loads). Run while the first window is up,
// so that the next opens without it.
void warmUp();
// Reads the machine's font configuration (fontconfig's files: the longest single step
// before a window shows), as Qt's list of fonts reads it first. On any thread, before the
// application exists: it needs no display.
void readFontConfiguration();
// Draws the program's own icon at every size the desktop is given, as the first window
// hands it over. On any thread once the application exists.
void drawProgramIcon();
// Makes, before the first window opens, what it needs and is slow the first time: Qt's
// list of the machine's fonts and the default face loaded and measured. Run while the
// program prepares its first window.
void warmUpFirstWindow();
// Makes what a window of this definition will need and is slow the first time: its icon
// at every size, its cursors, its fonts loaded.
void warmUpWindow(const WindowDef& def);

}  // namespace rt::qt
