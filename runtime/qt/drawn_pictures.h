// The program's own pictures, drawn in code so that they stay sharp at any size: the
// icons of its buttons and windows, the splash's wallpaper tile, the web button's globe,
// its cursors and the marks lists show. Looked up by the names the program gives them
// ("CRDFLE04.ICO", "Tile_24.bmp"), without regard to case, blanks, "_" or extension.
// resources.h looks in the current folder first; these come second.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <optional>
#include <string>

namespace rt::qt {

// The key a resource name is compared by: lower case, without a leading "~", "icon:",
// "idi_" or "idc_", without extension, blanks and "_".
QString resourceKey(const std::string& name);

// The drawing of this name as an icon, drawn afresh at every size it is asked for and
// greyed when disabled; null when the program has none.
QIcon drawnIcon(const std::string& name);
// Draws the icon of this name at every size it offers, in its normal mode, as drawnIcon()'s
// icons keep them for the run: on any thread, before the icon is first shown.
void drawIconImages(const std::string& name);
// The drawing at its own size (a wallpaper tile at the size it repeats at), or, when
// `room` is given, centred in a pixmap of that size as large as fits; null when none.
QPixmap drawnPicture(const std::string& name, QSize room = {});
// A drawn cursor with its hot spot; nullopt when the program has none by that name.
std::optional<QCursor> drawnCursor(const std::string& name);
// Makes every drawn cursor once, as drawnCursor() keeps them.
void warmUpCursors();

}  // namespace rt::qt
