// iconwrite: writes the program's icon as PNG files, one per size the desktop picks from,
// laid out as an icon theme wants them: FOLDER/16x16/apps/zandrel.png and so on.
//
//   iconwrite FOLDER
//
// The icon is the one the program draws for its windows, so the desktop entry and the
// windows show the same picture.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "runtime/qt/resources.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: iconwrite FOLDER\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);  // draws, shows nothing
  QGuiApplication app(argc, argv);
  const QIcon icon = rt::qt::programIcon();
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (const QSize& size : icon.availableSizes()) {
    const QString sub = QStringLiteral("%1x%2/apps").arg(size.width()).arg(size.height());
    const QString path = folder.filePath(sub + QStringLiteral("/zandrel.png"));
    QImage image = icon.pixmap(size).toImage();
    if (image.size() != size) image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!folder.mkpath(sub) || !image.save(path, "PNG")) {
      std::fprintf(stderr, "iconwrite: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
