// Each picture is a small function drawing into a square of its own design size; one
// table names them. Icons are drawn on a 32 x 32 grid and scaled to what is asked for.
#include "runtime/qt/drawn_pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QConicalGradient>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace rt::qt {
namespace {

using Draw = void (*)(QPainter&);

const QColor kOutline(0x26, 0x26, 0x2e);

void shape(QPainter& p, const QBrush& fill, qreal width = 1.2, const QColor& line = kOutline) {
  QPen pen(line, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(fill);
}

void stroke(QPainter& p, const QColor& line, qreal width) {
  shape(p, Qt::transparent, width, line);
  p.setBrush(Qt::NoBrush);
}

void glyph(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, qreal pixels, bool serif) {
  QFont f(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
  f.setPixelSize(static_cast<int>(pixels));
  f.setBold(true);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

// ---- Marks and arrows the runtime itself uses ----

void arrow(QPainter& p, qreal angle) {
  p.translate(16, 16);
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
  shape(p, QColor(0x4a, 0x7f, 0xd8), 1.5, QColor(0x1f, 0x3d, 0x7a));
  p.drawPath(path);
}

void tick(QPainter& p) {
  stroke(p, QColor(0x1b, 0x8a, 0x2a), 5);
  p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 25), QPointF(26, 7)}));
}

void cross(QPainter& p) {
  stroke(p, QColor(0xb0, 0x20, 0x20), 5);
  p.drawLine(8, 8, 24, 24);
  p.drawLine(24, 8, 8, 24);
}

// The runtime's window icon until the program names its own: a ledger.
void ledger(QPainter& p) {
  shape(p, QColor(0xf4, 0xf1, 0xe4), 1.5, QColor(0x20, 0x30, 0x60));
  p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
  p.setBrush(QColor(0x2e, 0x5c, 0xa8));
  p.drawRect(QRectF(5, 3, 5, 26));
  stroke(p, QColor(0x70, 0x70, 0x70), 1);
  for (int y = 10; y <= 24; y += 5) p.drawLine(13, y, 24, y);
}

// The close button: a door with an arrow leaving through it.
void door(QPainter& p) {
  shape(p, QColor(0xb8, 0x86, 0x4b), 1.5, QColor(0x50, 0x30, 0x10));
  p.drawRect(QRectF(4, 3, 14, 26));
  p.setBrush(QColor(0x50, 0x30, 0x10));
  p.drawEllipse(QPointF(15, 16), 1.2, 1.2);
  p.save();
  p.translate(12, 8);
  p.scale(0.65, 0.65);
  arrow(p, 0);
  p.restore();
}

void clipboard(QPainter& p) {
  shape(p, QColor(0xc8, 0x9a, 0x5a), 1.5, QColor(0x40, 0x30, 0x20));
  p.drawRoundedRect(QRectF(6, 5, 20, 25), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 9, 14, 18));
  p.setBrush(QColor(0x90, 0x90, 0x90));
  p.drawRoundedRect(QRectF(11, 2, 10, 6), 2, 2);
}

void magnifier(QPainter& p) {
  shape(p, QColor(0xdd, 0xee, 0xff, 160), 3, Qt::black);
  p.drawEllipse(QRectF(4, 4, 17, 17));
  stroke(p, Qt::black, 5);
  p.drawLine(19, 19, 28, 28);
}

// ---- The report preview's tool bar ----

// A sheet coming out of a printer.
void printer(QPainter& p) {
  shape(p, Qt::white, 1.5);
  p.drawRect(QRectF(9, 3, 14, 10));
  shape(p, QColor(0x90, 0x90, 0x98), 1.5);
  p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
  shape(p, Qt::white, 1.5);
  p.drawRect(QRectF(9, 19, 14, 10));
  stroke(p, QColor(0x70, 0x70, 0x70), 1);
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

void sheetOutline(QPainter& p) {
  shape(p, Qt::white, 1.5);
  p.drawRect(QRectF(6, 3, 20, 26));
}

// A sheet with a number sign on it: jump to a page.
void jumpTo(QPainter& p) {
  sheetOutline(p);
  glyph(p, QRectF(6, 3, 20, 26), QStringLiteral("#"), QColor(0x1f, 0x3d, 0x7a), 16, false);
}

// A sheet crossed out: delete the page.
void deletePage(QPainter& p) {
  sheetOutline(p);
  p.scale(0.8, 0.8);
  p.translate(4, 4);
  cross(p);
}

// A sheet, ticked when it is marked for printing.
void pageMarked(QPainter& p) {
  sheetOutline(p);
  p.scale(0.8, 0.8);
  p.translate(4, 6);
  tick(p);
}

// Four small sheets: the thumbnails across and down.
void thumbnails(QPainter& p) {
  shape(p, Qt::white, 1.2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) p.drawRect(QRectF(4 + c * 13, 3 + r * 14, 10, 12));
}

// ---- The main menu's buttons and windows ----

// Index cards standing in a wooden box, each with a coloured tab.
void cardFile(QPainter& p) {
  const QColor tabs[] = {QColor(0xd9, 0x3b, 0x3b), QColor(0x3b, 0xa5, 0x4a), QColor(0x2f, 0x6f, 0xd6)};
  for (int i = 0; i < 3; ++i) {
    const qreal top = 5 + 3 * i;
    shape(p, tabs[i], 1);
    p.drawRect(QRectF(8 + 6 * i, top - 3, 6, 3));
    shape(p, Qt::white, 1);
    p.drawRect(QRectF(5, top, 22, 14));
    stroke(p, QColor(0x9a, 0xb8, 0xe0), 0.8);
    p.drawLine(QPointF(8, top + 3), QPointF(24, top + 3));
  }
  shape(p, QColor(0xb5, 0x6a, 0x2a), 1.2, QColor(0x4a, 0x2a, 0x10));
  p.drawPolygon(QPolygonF({QPointF(2, 16), QPointF(30, 16), QPointF(28, 29), QPointF(4, 29)}));
  shape(p, QColor(0xf0, 0xe0, 0xb0), 0.8, QColor(0x4a, 0x2a, 0x10));
  p.drawRect(QRectF(12, 20, 8, 4));
}

// An index card of a person, with a tick: the contacts to check.
void contactCard(QPainter& p) {
  shape(p, Qt::white);
  p.drawRoundedRect(QRectF(2, 5, 26, 20), 1.5, 1.5);
  shape(p, QColor(0x2f, 0x6f, 0xd6), 0);
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(2.6, 5.6, 24.8, 3.4));
  shape(p, QColor(0x8a, 0x9b, 0xb0), 1, QColor(0x4a, 0x5a, 0x70));
  p.drawEllipse(QPointF(9, 14), 3, 3);
  p.drawChord(QRectF(4, 17.5, 10, 9), 0, 180 * 16);
  stroke(p, QColor(0x70, 0x70, 0x70), 1);
  for (qreal y : {13.0, 16.5, 20.0}) p.drawLine(QPointF(16, y), QPointF(y > 19 ? 21 : 25, y));
  stroke(p, Qt::white, 6);
  const QPolygonF check({QPointF(16, 24), QPointF(20.5, 28.5), QPointF(30, 17)});
  p.drawPolyline(check);
  stroke(p, QColor(0x1b, 0x8a, 0x2a), 3.5);
  p.drawPolyline(check);
}

// An alarm clock at ten past ten.
void clock(QPainter& p) {
  shape(p, QColor(0xc0, 0x39, 0x2b));
  p.drawEllipse(QRectF(2.5, 2.5, 9, 7));
  p.drawEllipse(QRectF(20.5, 2.5, 9, 7));
  stroke(p, kOutline, 2);
  p.drawLine(QPointF(9, 27), QPointF(6, 31));
  p.drawLine(QPointF(23, 27), QPointF(26, 31));
  shape(p, Qt::white, 2.5, QColor(0xc0, 0x39, 0x2b));
  const QPointF c(16, 17.5);
  p.drawEllipse(c, 12, 12);
  for (int h = 0; h < 12; ++h) {
    const qreal a = h * M_PI / 6;
    const qreal inner = h % 3 == 0 ? 8 : 9.3;
    stroke(p, kOutline, h % 3 == 0 ? 1.6 : 0.9);
    p.drawLine(c + QPointF(std::sin(a) * inner, -std::cos(a) * inner), c + QPointF(std::sin(a) * 10.3, -std::cos(a) * 10.3));
  }
  const auto hand = [&](qreal hours, qreal length, qreal width) {
    const qreal a = hours * M_PI / 6;
    stroke(p, kOutline, width);
    p.drawLine(c, c + QPointF(std::sin(a) * length, -std::cos(a) * length));
  };
  hand(10 + 1.0 / 6, 5.5, 2.2);
  hand(2, 8, 1.5);
  shape(p, QColor(0xc0, 0x39, 0x2b), 0);
  p.setPen(Qt::NoPen);
  p.drawEllipse(c, 1.5, 1.5);
}

// An order form: a sheet with a folded corner, a heading and a table of lines.
void orderForm(QPainter& p) {
  shape(p, Qt::white);
  p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(21, 2), QPointF(27, 8), QPointF(27, 30), QPointF(5, 30)}));
  shape(p, QColor(0xd8, 0xd8, 0xd8), 1);
  p.drawPolygon(QPolygonF({QPointF(21, 2), QPointF(21, 8), QPointF(27, 8)}));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2f, 0x6f, 0xd6));
  p.drawRect(QRectF(8, 5, 10, 3));
  stroke(p, QColor(0x80, 0x80, 0x80), 0.9);
  for (qreal y = 12; y <= 24; y += 4) p.drawLine(QPointF(8, y), QPointF(24, y));
  p.drawLine(QPointF(19, 12), QPointF(19, 24));
  shape(p, QColor(0xff, 0xf2, 0xa8), 1, QColor(0x80, 0x80, 0x80));
  p.drawRect(QRectF(17, 25.5, 7, 3));
}

// A gold coin with a dollar sign.
void dollar(QPainter& p) {
  QRadialGradient gold(QPointF(12, 11), 16);
  gold.setColorAt(0, QColor(0xff, 0xf1, 0x9c));
  gold.setColorAt(0.7, QColor(0xf0, 0xb8, 0x20));
  gold.setColorAt(1, QColor(0xc0, 0x86, 0x10));
  shape(p, gold, 1.5, QColor(0x80, 0x58, 0x08));
  p.drawEllipse(QPointF(16, 16), 14, 14);
  stroke(p, QColor(0xb0, 0x7c, 0x10), 1);
  p.drawEllipse(QPointF(16, 16), 11, 11);
  glyph(p, QRectF(2, 2, 28, 28), QStringLiteral("$"), QColor(0x1e, 0x6b, 0x2a), 22, false);
}

// A spiral note pad with ruled lines.
void notePad(QPainter& p) {
  shape(p, QColor(0xff, 0xf5, 0xa8));
  p.drawRect(QRectF(5, 5, 22, 25));
  stroke(p, QColor(0xd9, 0x5a, 0x5a), 0.9);
  p.drawLine(QPointF(10, 6), QPointF(10, 29));
  stroke(p, QColor(0x7a, 0x9c, 0xd0), 0.9);
  for (qreal y = 12; y <= 27; y += 3.5) p.drawLine(QPointF(6, y), QPointF(26, y));
  stroke(p, QColor(0x55, 0x55, 0x60), 1.5);
  for (qreal x = 8; x <= 25; x += 4.2) p.drawArc(QRectF(x - 1.5, 2, 3, 6), 0, 360 * 16);
}

const QColor kCase(0xe6, 0xe0, 0xcc);
using Screen = void (*)(QPainter&, const QRectF&);

// A monitor's case with `screen` shown on its glass.
void monitor(QPainter& p, const QRectF& frame, const QRectF& glass, Screen screen) {
  shape(p, kCase);
  p.drawRoundedRect(frame, 1.5, 1.5);
  shape(p, Qt::black, 1);
  p.drawRect(glass);
  screen(p, glass.adjusted(0.8, 0.8, -0.8, -0.8));
}

void keyboard(QPainter& p, const QRectF& r) {
  shape(p, kCase);
  p.drawRoundedRect(r, 1.5, 1.5);
  stroke(p, QColor(0x90, 0x8a, 0x78), 1);
  for (qreal x = r.left() + 2.5; x <= r.right() - 2; x += 2.75) p.drawPoint(QPointF(x, r.center().y()));
}

// A desktop with one window on it.
void windowScreen(QPainter& p, const QRectF& r) {
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(0x3a, 0x7b, 0xe0));
  sky.setColorAt(1, QColor(0x1a, 0x4a, 0xa8));
  p.fillRect(r, sky);
  shape(p, Qt::white, 0.6, QColor(0x20, 0x30, 0x50));
  const QRectF w(r.left() + 4, r.top() + 3, 11, 7);
  p.drawRect(w);
  p.fillRect(QRectF(w.left(), w.top(), w.width(), 1.8), QColor(0x10, 0x28, 0x78));
}

// A month's calendar page: the drafts drawn every month.
void calendarScreen(QPainter& p, const QRectF& r) {
  p.fillRect(r, Qt::white);
  p.fillRect(QRectF(r.left(), r.top(), r.width(), 3.2), QColor(0xd0, 0x3a, 0x3a));
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col) {
      const bool marked = row == 1 && col == 3;
      p.setBrush(marked ? QColor(0xd0, 0x3a, 0x3a) : QColor(0x60, 0x60, 0x70));
      p.drawRect(QRectF(r.left() + 1.5 + col * 3, r.top() + 4.5 + row * 2.2, 1.6, 1.3));
    }
}

// A personal computer: a monitor on its stand over a keyboard.
void personalComputer(QPainter& p, Screen screen) {
  shape(p, kCase);
  p.drawPolygon(QPolygonF({QPointF(12, 21), QPointF(20, 21), QPointF(22, 25), QPointF(10, 25)}));
  monitor(p, QRectF(3, 2, 26, 20), QRectF(6, 5, 20, 14), screen);
  keyboard(p, QRectF(2, 25, 28, 5));
}

void pcWithWindow(QPainter& p) { personalComputer(p, windowScreen); }
void pcWithCalendar(QPainter& p) { personalComputer(p, calendarScreen); }

// A monitor, a keyboard and a tower: the program's own window icon.
void computer(QPainter& p) {
  shape(p, kCase);
  p.drawRoundedRect(QRectF(22, 4, 8, 25), 1.5, 1.5);
  stroke(p, QColor(0x70, 0x6a, 0x58), 1);
  for (qreal y : {8.0, 11.0}) p.drawLine(QPointF(24, y), QPointF(28, y));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3b, 0xb0, 0x4a));
  p.drawEllipse(QPointF(26, 25), 1, 1);
  shape(p, kCase);
  p.drawRect(QRectF(9, 19, 5, 3));
  monitor(p, QRectF(2, 4, 19, 16), QRectF(4.5, 6.5, 14, 11), windowScreen);
  keyboard(p, QRectF(1.5, 23.5, 19, 5));
}

// The front of a letter: stamp and address lines.
void envelope(QPainter& p) {
  shape(p, QColor(0xfb, 0xf6, 0xe6));
  p.drawRect(QRectF(1.5, 6.5, 29, 20));
  shape(p, QColor(0xd9, 0x4a, 0x4a), 1, QColor(0x80, 0x20, 0x20));
  p.drawRect(QRectF(23, 9, 5, 6));
  stroke(p, Qt::white, 0.7);
  p.drawRect(QRectF(24, 10, 3, 4));
  stroke(p, QColor(0x50, 0x50, 0x60), 1.3);
  p.drawLine(QPointF(4, 10), QPointF(11, 10));
  for (auto [y, end] : {std::pair{17.0, 23.0}, {20.0, 21.0}, {23.0, 18.0}}) p.drawLine(QPointF(11, y), QPointF(end, y));
}

// A red desk telephone with a dial.
void telephone(QPainter& p) {
  const QColor red(0xc0, 0x39, 0x2b), dark(0x6e, 0x1a, 0x12);
  shape(p, red, 1.2, dark);
  p.drawPolygon(QPolygonF({QPointF(9, 13), QPointF(23, 13), QPointF(29, 28), QPointF(3, 28)}));
  QPainterPath handset;
  handset.addRoundedRect(QRectF(6, 4, 20, 5), 2.5, 2.5);
  handset.addRoundedRect(QRectF(2, 6, 8, 6), 2.5, 2.5);
  handset.addRoundedRect(QRectF(22, 6, 8, 6), 2.5, 2.5);
  shape(p, QColor(0xa0, 0x2a, 0x1e), 1.2, dark);
  p.drawPath(handset.simplified());
  shape(p, QColor(0xf6, 0xf0, 0xe8), 1, dark);
  const QPointF c(16, 21);
  p.drawEllipse(c, 5.5, 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(dark);
  for (int i = 0; i < 8; ++i) {
    const qreal a = (i * 36 - 110) * M_PI / 180;
    p.drawEllipse(c + QPointF(std::cos(a) * 3.6, std::sin(a) * 3.6), 0.9, 0.9);
  }
}

// A pocket calculator.
void calculator(QPainter& p) {
  shape(p, QColor(0x5f, 0x6d, 0x7e), 1.2, QColor(0x25, 0x2c, 0x36));
  p.drawRoundedRect(QRectF(6, 2, 20, 28), 2.5, 2.5);
  shape(p, QColor(0xbf, 0xe3, 0xae), 1, QColor(0x25, 0x2c, 0x36));
  p.drawRect(QRectF(8.5, 4.5, 15, 6));
  stroke(p, QColor(0x2c, 0x44, 0x24), 1.2);
  p.drawLine(QPointF(16, 7.5), QPointF(22, 7.5));
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      p.setBrush(col == 3 ? QColor(0xf0, 0x8c, 0x2a) : QColor(0xee, 0xee, 0xee));
      p.drawRoundedRect(QRectF(8.5 + col * 3.9, 13 + row * 4.1, 2.9, 3), 0.6, 0.6);
    }
}

// Folders with papers in them: the file manager.
void folders(QPainter& p) {
  const QColor edge(0x9a, 0x70, 0x10);
  shape(p, QColor(0xe3, 0xb3, 0x36), 1.1, edge);
  p.drawPolygon(QPolygonF({QPointF(9, 4), QPointF(16, 4), QPointF(18, 6.5), QPointF(30, 6.5), QPointF(30, 22),
                           QPointF(9, 22)}));
  shape(p, Qt::white, 1, QColor(0x80, 0x80, 0x80));
  p.drawRect(QRectF(6, 8, 19, 12));
  stroke(p, QColor(0xa0, 0xa0, 0xa0), 0.8);
  p.drawLine(QPointF(9, 11), QPointF(21, 11));
  shape(p, QColor(0xf6, 0xd3, 0x65), 1.1, edge);
  p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(9, 10), QPointF(11, 12.5), QPointF(27, 12.5), QPointF(27, 29),
                           QPointF(2, 29)}));
}

void spade(QPainter& p, const QPointF& at, qreal scale) {
  QPainterPath path;
  path.moveTo(0, -6);
  path.cubicTo(2, -3, 6, -1, 6, 2);
  path.cubicTo(6, 5, 2, 6, 0, 3);
  path.cubicTo(-2, 6, -6, 5, -6, 2);
  path.cubicTo(-6, -1, -2, -3, 0, -6);
  path.moveTo(0, 2);
  path.lineTo(2.5, 7.5);
  path.lineTo(-2.5, 7.5);
  path.closeSubpath();
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPath(path.simplified());
  p.restore();
}

// Playing cards: the ace of spades on a card showing its back.
void playingCard(QPainter& p) {
  p.save();
  p.translate(12, 17);
  p.rotate(-14);
  shape(p, QColor(0x2f, 0x5f, 0xc0), 1.1);
  p.drawRoundedRect(QRectF(-8, -12, 16, 23), 2, 2);
  stroke(p, QColor(0xa8, 0xc4, 0xf0), 0.8);
  p.drawRoundedRect(QRectF(-6, -10, 12, 19), 1.2, 1.2);
  p.restore();
  p.save();
  p.translate(19, 16);
  p.rotate(8);
  shape(p, Qt::white, 1.1);
  p.drawRoundedRect(QRectF(-8.5, -12.5, 17, 25), 2, 2);
  glyph(p, QRectF(-8, -12, 6, 7), QStringLiteral("A"), Qt::black, 6.5, false);
  spade(p, QPointF(0.5, 0.5), 0.95);
  p.restore();
}

// A sheet of text with a pencil writing on it: the word processor.
void writing(QPainter& p) {
  shape(p, Qt::white);
  p.drawRect(QRectF(3.5, 2.5, 19, 26));
  stroke(p, QColor(0x50, 0x50, 0x60), 1.2);
  for (qreal y = 7; y <= 23; y += 3.2) p.drawLine(QPointF(6.5, y), QPointF(y > 22 ? 13 : 19.5, y));
  p.save();
  p.translate(29.5, 11.5);
  p.rotate(135);
  shape(p, QColor(0xf2, 0x8f, 0xa0), 1);
  p.drawRect(QRectF(-3, -2.3, 3, 4.6));
  shape(p, QColor(0xf4, 0xc4, 0x30), 1);
  p.drawRect(QRectF(0, -2.3, 13, 4.6));
  shape(p, QColor(0xf0, 0xd9, 0xb5), 1);
  p.drawPolygon(QPolygonF({QPointF(13, -2.3), QPointF(18.5, 0), QPointF(13, 2.3)}));
  p.setPen(Qt::NoPen);
  p.setBrush(kOutline);
  p.drawPolygon(QPolygonF({QPointF(16.6, -0.8), QPointF(18.5, 0), QPointF(16.6, 0.8)}));
  p.restore();
}

// A glossy blue ball.
// A glossy ball in a colour: the status marks of the names list.
void ball(QPainter& p, QColor light, QColor mid, QColor dark) {
  QRadialGradient g(QPointF(12, 11), 17, QPointF(11, 9));
  g.setColorAt(0, light);
  g.setColorAt(0.45, mid);
  g.setColorAt(1, dark);
  shape(p, g, 1, dark.darker(130));
  p.drawEllipse(QPointF(16, 16), 13, 13);
}

void blueBall(QPainter& p) { ball(p, QColor(0xd8, 0xec, 0xff), QColor(0x3a, 0x86, 0xe8), QColor(0x0c, 0x2e, 0x70)); }
void greenBall(QPainter& p) { ball(p, QColor(0xe0, 0xff, 0xd8), QColor(0x3c, 0xc0, 0x3a), QColor(0x0e, 0x5a, 0x12)); }
void redBall(QPainter& p) { ball(p, QColor(0xff, 0xe0, 0xd8), QColor(0xe0, 0x3a, 0x2e), QColor(0x70, 0x10, 0x0c)); }

// A bold check mark: a tagged row.
void checkMark(QPainter& p) {
  stroke(p, QColor(0x10, 0x60, 0x1c), 6.5);
  const QPolygonF mark({QPointF(5, 16), QPointF(12.5, 25), QPointF(28, 5)});
  p.drawPolyline(mark);
  stroke(p, QColor(0x2e, 0xb0, 0x3e), 3.5);
  p.drawPolyline(mark);
}

// A stack of addressed envelopes: envelopes printed for the tagged names.
void envelopeStack(QPainter& p) {
  for (qreal d : {0.0, 4.0}) {
    shape(p, QColor(0xfb, 0xf6, 0xe6));
    p.drawRect(QRectF(1.5 + d, 4.5 + d, 24, 16));
  }
  shape(p, QColor(0xd9, 0x4a, 0x4a), 1, QColor(0x80, 0x20, 0x20));
  p.drawRect(QRectF(24, 10, 4, 5));
  stroke(p, QColor(0x50, 0x50, 0x60), 1.3);
  for (auto [y, end] : {std::pair{17.0, 22.0}, {20.0, 20.0}, {23.0, 17.0}}) p.drawLine(QPointF(11, y), QPointF(end, y));
}

// A sponsor with the people below him, and theirs: the downline.
void downline(QPainter& p) {
  const QPointF top(16, 6), left(8, 17), right(24, 17);
  const QPointF leaves[] = {{4, 27}, {12, 27}, {20, 27}, {28, 27}};
  stroke(p, QColor(0x50, 0x50, 0x60), 1.4);
  p.drawLine(top, left);
  p.drawLine(top, right);
  for (int i = 0; i < 4; ++i) p.drawLine(i < 2 ? left : right, leaves[i]);
  shape(p, QColor(0xe0, 0x9a, 0x1a), 1, QColor(0x7a, 0x4a, 0x00));
  p.drawEllipse(top, 4.5, 4.5);
  shape(p, QColor(0x3a, 0x86, 0xe8), 1, QColor(0x0a, 0x24, 0x58));
  p.drawEllipse(left, 3.5, 3.5);
  p.drawEllipse(right, 3.5, 3.5);
  shape(p, QColor(0x3c, 0xc0, 0x3a), 1, QColor(0x0e, 0x5a, 0x12));
  for (const QPointF& l : leaves) p.drawEllipse(l, 2.8, 2.8);
}

// The earth with its meridians: the web.
void globe(QPainter& p) {
  const QPointF c(16, 16);
  const qreal r = 14;
  QRadialGradient sea(QPointF(12, 11), 19);
  sea.setColorAt(0, QColor(0x9c, 0xd2, 0xff));
  sea.setColorAt(1, QColor(0x17, 0x55, 0xa6));
  shape(p, sea, 0);
  p.setPen(Qt::NoPen);
  p.drawEllipse(c, r, r);
  QPainterPath ball;
  ball.addEllipse(c, r, r);
  p.save();
  p.setClipPath(ball);
  QPainterPath land;
  land.moveTo(8, 5);
  land.cubicTo(13, 4, 16, 8, 13, 11);
  land.cubicTo(12, 13, 15, 14, 16, 16.5);
  land.cubicTo(18, 19.5, 15.5, 22, 14, 28);
  land.cubicTo(11.5, 24, 12, 20, 10, 18);
  land.cubicTo(6, 15, 3, 9, 8, 5);
  land.moveTo(23, 6);
  land.cubicTo(28, 7, 31, 12, 30, 17);
  land.cubicTo(29, 22, 26, 23, 24.5, 19);
  land.cubicTo(23.5, 16, 21, 13, 23, 6);
  shape(p, QColor(0x4c, 0xae, 0x4f), 0.8, QColor(0x2a, 0x6a, 0x2c));
  p.drawPath(land);
  stroke(p, QColor(255, 255, 255, 150), 0.8);
  for (qreal w : {20.0, 10.0}) p.drawEllipse(c, w / 2 + (w > 15 ? 2 : 0), r);
  p.drawLine(QPointF(16, 2), QPointF(16, 30));
  for (qreal y : {9.0, 16.0, 23.0}) p.drawLine(QPointF(2, y), QPointF(30, y));
  p.restore();
  stroke(p, QColor(0x0c, 0x33, 0x6e), 1.3);
  p.drawEllipse(c, r, r);
}

// The splash's wallpaper: a quilted pattern of dark blue diamonds. Every line that leaves
// one side of the tile comes back on the opposite side, so the tiles join without seams.
void quiltTile(QPainter& p) {
  p.fillRect(QRectF(0, 0, 48, 48), QColor(0x1a, 0x28, 0x46));
  stroke(p, QColor(0x2a, 0x3e, 0x68), 2);
  p.drawPolygon(QPolygonF({QPointF(0, 24), QPointF(24, 0), QPointF(48, 24), QPointF(24, 48)}));
  stroke(p, QColor(0x13, 0x1e, 0x36), 1);
  p.drawLine(QPointF(0, 0), QPointF(48, 48));
  p.drawLine(QPointF(48, 0), QPointF(0, 48));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x34, 0x4c, 0x80));
  for (const QPointF& at : {QPointF(24, 24), QPointF(0, 0), QPointF(48, 0), QPointF(0, 48), QPointF(48, 48)})
    p.drawEllipse(at, 2.2, 2.2);
}

// ---- The contact windows' buttons ----

// A rotary dial: the finger wheel with its ten holes and the stop.
void rotaryDial(QPainter& p) {
  const QPointF c(16, 16);
  shape(p, QColor(0x2b, 0x2b, 0x33), 1.2);
  p.drawEllipse(c, 14, 14);
  shape(p, QColor(0xe8, 0xe4, 0xd8), 1);
  p.drawEllipse(c, 5, 5);
  p.setBrush(QColor(0xf6, 0xf3, 0xea));
  for (int i = 0; i < 10; ++i) {
    const qreal a = (150 - i * 27) * M_PI / 180;
    p.drawEllipse(c + QPointF(9.5 * std::cos(a), -9.5 * std::sin(a)), 2.5, 2.5);
  }
  stroke(p, QColor(0xc0, 0xc0, 0xc8), 2);
  p.drawLine(QPointF(25, 22), QPointF(29, 26));
}

// A letter half out of its envelope, with an "@" on it: e-mail.
void mailLetter(QPainter& p) {
  shape(p, QColor(0xf2, 0xd2, 0x8a), 1.2);
  p.drawRect(QRectF(3, 13, 26, 16));
  shape(p, Qt::white, 1);
  p.drawRect(QRectF(7, 3, 18, 17));
  glyph(p, QRectF(7, 3, 18, 16), QStringLiteral("@"), QColor(0x1f, 0x4f, 0xb0), 14, false);
  shape(p, QColor(0xe6, 0xbe, 0x68), 1.2);
  p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(16, 23), QPointF(29, 13), QPointF(29, 29), QPointF(3, 29)}));
  stroke(p, kOutline, 1);
  p.drawLine(QPointF(3, 29), QPointF(13, 21));
  p.drawLine(QPointF(29, 29), QPointF(19, 21));
}

// A calendar page with its red head, two rings and a grid of days.
void calendarPage(QPainter& p) {
  shape(p, Qt::white, 1.2);
  p.drawRect(QRectF(3, 5, 26, 24));
  shape(p, QColor(0xc8, 0x2a, 0x2a), 1.2);
  p.drawRect(QRectF(3, 5, 26, 7));
  shape(p, QColor(0x90, 0x90, 0x98), 1);
  for (qreal x : {9.0, 23.0}) p.drawRoundedRect(QRectF(x - 1.5, 2, 3, 6), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x50, 0x50, 0x60));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) p.drawRect(QRectF(6 + col * 4.6, 14.5 + row * 3.5, 2.6, 2));
  p.setBrush(QColor(0xc8, 0x2a, 0x2a));
  p.drawRect(QRectF(6 + 3 * 4.6, 14.5 + 2 * 3.5, 2.6, 2));
}

// A plain blue dot, flat: the dial buttons of the phone list.
void blueDot(QPainter& p) {
  shape(p, QColor(0x22, 0x55, 0xcc), 1, QColor(0x10, 0x2a, 0x70));
  p.drawEllipse(QPointF(16, 16), 9, 9);
}

// The lists' and forms' wallpaper: a teal weave, threads passing over and under each
// other. Each thread leaves one side of the tile where the next tile's begins, so the
// tiles join without seams. Its middle tone lets both the forms' dark prompts and the
// lists' large white headings be read on it.
void weaveTile(QPainter& p) {
  p.fillRect(QRectF(0, 0, 48, 48), QColor(0x5a, 0x8c, 0x94));
  const QColor warp(0x7c, 0xae, 0xb6), weft(0x6f, 0xa2, 0xaa), shade(0x4a, 0x78, 0x80);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const QRectF cell(i * 12, j * 12, 12, 12);
      const bool across = (i + j) % 2 == 0;
      p.setBrush(across ? weft : warp);
      p.drawRect(across ? cell.adjusted(0, 2, 0, -2) : cell.adjusted(2, 0, -2, 0));
      p.setBrush(shade);
      p.drawRect(across ? QRectF(cell.left(), cell.bottom() - 2, 12, 1) : QRectF(cell.right() - 2, cell.top(), 1, 12));
    }
  }
}

// A compact disc with its shine and a label "CD".
void compactDisc(QPainter& p) {
  const QPointF c(16, 16);
  QConicalGradient shine(c, 30);
  shine.setColorAt(0.0, QColor(0xd8, 0xe4, 0xf0));
  shine.setColorAt(0.15, QColor(0xf5, 0xd6, 0xf0));
  shine.setColorAt(0.3, QColor(0xc8, 0xf0, 0xd8));
  shine.setColorAt(0.5, QColor(0xdc, 0xe0, 0xe8));
  shine.setColorAt(0.65, QColor(0xf8, 0xf0, 0xc0));
  shine.setColorAt(0.8, QColor(0xc0, 0xd8, 0xf8));
  shine.setColorAt(1.0, QColor(0xd8, 0xe4, 0xf0));
  shape(p, shine, 1.2, QColor(0x60, 0x68, 0x78));
  p.drawEllipse(c, 14.5, 14.5);
  shape(p, QColor(0xf4, 0xf6, 0xfa), 0.8, QColor(0x90, 0x98, 0xa8));
  p.drawEllipse(c, 5.5, 5.5);
  shape(p, Qt::white, 0.8, QColor(0x60, 0x68, 0x78));
  p.drawEllipse(c, 2.2, 2.2);
  glyph(p, QRectF(6, 19.5, 20, 9), QStringLiteral("CD"), QColor(0x1f, 0x3d, 0x7a), 7.5, false);
}

// A sheet of address labels, two across, the top ones addressed.
void labelSheet(QPainter& p) {
  shape(p, Qt::white, 1.2);
  p.drawRect(QRectF(4.5, 2.5, 23, 27));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      const QRectF cell(7 + col * 10.5, 5 + row * 8, 8.5, 6);
      shape(p, row == 0 ? QColor(0xff, 0xf4, 0xc8) : QColor(0xf2, 0xf6, 0xfc), 0.8, QColor(0x60, 0x70, 0x90));
      p.drawRoundedRect(cell, 1.2, 1.2);
      if (row != 0) continue;
      stroke(p, QColor(0x1f, 0x3d, 0x7a), 0.9);
      for (qreal y : {7.0, 9.0}) p.drawLine(QPointF(cell.left() + 1.5, y), QPointF(cell.right() - 1.5, y));
    }
}

// A traffic light: red above amber above green, on a dark housing.
void trafficLight(QPainter& p) {
  shape(p, QColor(0x3a, 0x3c, 0x44), 1.2);
  p.drawRoundedRect(QRectF(9.5, 1.5, 13, 29), 4, 4);
  const QColor lamps[] = {QColor(0xe0, 0x30, 0x28), QColor(0xf2, 0xb0, 0x20), QColor(0x2e, 0xb8, 0x4a)};
  for (int i = 0; i < 3; ++i) {
    shape(p, lamps[i], 0.8, QColor(0x18, 0x18, 0x1c));
    p.drawEllipse(QPointF(16, 7 + i * 9), 3.6, 3.6);
  }
}

// ---- Cursors ----

// An arrow standing out of the screen: a white face over its grey sides.
void arrow3d(QPainter& p) {
  const QPolygonF face({QPointF(0, 0), QPointF(0, 19), QPointF(4.5, 14.5), QPointF(8, 22), QPointF(11, 20.6),
                        QPointF(7.6, 13.2), QPointF(13.5, 13.2)});
  p.translate(1, 1);
  p.setPen(Qt::NoPen);
  for (qreal d : {3.0, 2.0, 1.0}) {
    p.setBrush(d > 2 ? QColor(0x30, 0x30, 0x30) : QColor(0x80, 0x80, 0x80));
    p.drawPolygon(face.translated(d, d));
  }
  shape(p, Qt::white, 1, Qt::black);
  p.drawPolygon(face);
}

// A white glove pointing up with its forefinger.
void glove(QPainter& p) {
  QPainterPath hand;
  hand.addRoundedRect(QRectF(10.5, 1, 5, 15), 2.5, 2.5);
  for (int i = 0; i < 3; ++i) hand.addRoundedRect(QRectF(15 + 4.3 * i, 10 + 0.8 * i, 4.6, 8), 2.2, 2.2);
  hand.addRoundedRect(QRectF(9, 13, 19.5, 13), 4, 4);
  QPainterPath thumb;
  thumb.addRoundedRect(QRectF(-4.5, -2.4, 11, 4.8), 2.4, 2.4);
  hand.addPath(QTransform().translate(8.5, 17.5).rotate(40).map(thumb));
  shape(p, Qt::white, 1.2, Qt::black);
  p.drawPath(hand.simplified());
  stroke(p, Qt::black, 0.9);
  for (int i = 1; i < 3; ++i) p.drawLine(QPointF(15 + 4.3 * i, 12 + 0.8 * i), QPointF(15 + 4.3 * i, 16));
  shape(p, Qt::white, 1.2, Qt::black);
  p.drawRect(QRectF(11, 25, 15, 5));
}

// ---- The follow-up and appointment lists' buttons ----

// A printing press: a roller over a sheet coming out printed.
void printingPress(QPainter& p) {
  shape(p, QColor(0x6a, 0x6f, 0x7a), 1.2);
  p.drawRoundedRect(QRectF(3, 14, 26, 10), 2, 2);
  shape(p, QColor(0x2b, 0x2f, 0x38), 1.2);
  p.drawEllipse(QPointF(10, 11), 5, 5);
  p.drawEllipse(QPointF(22, 11), 5, 5);
  shape(p, QColor(0xc8, 0xcc, 0xd4), 0.8);
  p.drawEllipse(QPointF(10, 11), 1.6, 1.6);
  p.drawEllipse(QPointF(22, 11), 1.6, 1.6);
  shape(p, Qt::white, 1.2);
  p.drawPolygon(QPolygonF({QPointF(7, 23), QPointF(25, 23), QPointF(28, 30), QPointF(4, 30)}));
  stroke(p, QColor(0x20, 0x40, 0x90), 1);
  for (qreal y : {25.5, 27.5}) p.drawLine(QPointF(8, y), QPointF(24, y));
}

// A spider's web: the contact's web site.
void spiderWeb(QPainter& p) {
  const QPointF c(16, 16);
  stroke(p, QColor(0x40, 0x46, 0x58), 1);
  for (int i = 0; i < 8; ++i) {
    const qreal a = i * M_PI / 4;
    p.drawLine(c, c + QPointF(14 * std::cos(a), 14 * std::sin(a)));
  }
  for (qreal r : {4.0, 8.0, 12.0}) {
    QPolygonF ring;
    for (int i = 0; i <= 8; ++i) {
      const qreal a = i * M_PI / 4;
      ring << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.drawPolyline(ring);
  }
  shape(p, QColor(0x20, 0x20, 0x20), 1);
  p.drawEllipse(QPointF(23, 9), 2.2, 2.6);
}

// A pink eraser rubbing out a line: clearing old entries.
void eraser(QPainter& p) {
  stroke(p, QColor(0x30, 0x30, 0x90), 1.6);
  p.drawLine(QPointF(3, 28), QPointF(14, 28));
  stroke(p, QColor(0xb0, 0xb0, 0xc8), 1.2);
  p.drawLine(QPointF(14, 28), QPointF(29, 28));
  p.translate(16, 14);
  p.rotate(-35);
  shape(p, QColor(0xf2, 0x9a, 0xb0), 1.2);
  p.drawRoundedRect(QRectF(-12, -6, 16, 12), 2, 2);
  shape(p, QColor(0x3a, 0x6e, 0xc8), 1.2);
  p.drawRoundedRect(QRectF(4, -6, 9, 12), 2, 2);
}

// A handset over a keypad: dial the contact.
void keypadPhone(QPainter& p) {
  const QColor dark(0x22, 0x3a, 0x5e);
  shape(p, QColor(0xe8, 0xec, 0xf2), 1.2, dark);
  p.drawRoundedRect(QRectF(6, 12, 20, 18), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(dark);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) p.drawRect(QRectF(10 + k * 4.5, 16 + r * 4, 3, 2.5));
  QPainterPath handset;
  handset.addRoundedRect(QRectF(5, 3, 22, 5), 2.5, 2.5);
  handset.addRoundedRect(QRectF(3, 5, 7, 6), 2.5, 2.5);
  handset.addRoundedRect(QRectF(22, 5, 7, 6), 2.5, 2.5);
  shape(p, QColor(0x2e, 0x6c, 0xc0), 1.2, dark);
  p.drawPath(handset.simplified());
}

// A window's close mark: a white cross on red.
void closeMark(QPainter& p) {
  shape(p, QColor(0xd0, 0x3a, 0x2e), 1.2, QColor(0x70, 0x14, 0x0c));
  p.drawRoundedRect(QRectF(4, 4, 24, 24), 4, 4);
  stroke(p, Qt::white, 3.5);
  p.drawLine(QPointF(10, 10), QPointF(22, 22));
  p.drawLine(QPointF(22, 10), QPointF(10, 22));
}

// ---- The downline panel and its lists ----

// A family tree on a monitor: the downline on screen.
void treeScreen(QPainter& p, const QRectF& r) {
  p.fillRect(r, QColor(0xf4, 0xf8, 0xff));
  const QPointF top(r.center().x(), r.top() + 2.5);
  const qreal mid = r.top() + r.height() * 0.5, low = r.bottom() - 2;
  stroke(p, QColor(0x30, 0x50, 0x30), 0.8);
  for (qreal dx : {-5.0, 5.0}) {
    p.drawLine(top, QPointF(top.x() + dx, mid));
    for (qreal ex : {-2.5, 2.5}) p.drawLine(QPointF(top.x() + dx, mid), QPointF(top.x() + dx + ex, low));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe0, 0x9a, 0x1a));
  p.drawEllipse(top, 1.8, 1.8);
  p.setBrush(QColor(0x2e, 0x9c, 0x2c));
  for (qreal dx : {-5.0, 5.0}) {
    p.drawEllipse(QPointF(top.x() + dx, mid), 1.5, 1.5);
    for (qreal ex : {-2.5, 2.5}) p.drawEllipse(QPointF(top.x() + dx + ex, low), 1.2, 1.2);
  }
}
void pcWithTree(QPainter& p) { personalComputer(p, treeScreen); }

// A person with a gold star on his chest: the sponsor.
void sponsorBadge(QPainter& p) {
  shape(p, QColor(0x3a, 0x6e, 0xc8), 1.2, QColor(0x12, 0x2c, 0x60));
  p.drawPath([] {
    QPainterPath body;
    body.moveTo(5, 30);
    body.cubicTo(5, 18, 27, 18, 27, 30);
    body.closeSubpath();
    return body;
  }());
  shape(p, QColor(0xf2, 0xc8, 0xa0), 1.2, QColor(0x70, 0x48, 0x28));
  p.drawEllipse(QPointF(16, 10), 6.5, 6.5);
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const qreal a = (i * 36 - 90) * M_PI / 180, r = i % 2 ? 2.0 : 4.6;
    star << QPointF(21 + std::cos(a) * r, 25 + std::sin(a) * r);
  }
  shape(p, QColor(0xf5, 0xc5, 0x18), 0.8, QColor(0x80, 0x60, 0x00));
  p.drawPolygon(star);
}

// A list of rows, one highlighted: a list to look through.
void listRows(QPainter& p) {
  shape(p, Qt::white, 1.3, QColor(0x30, 0x40, 0x60));
  p.drawRect(QRectF(3.5, 3.5, 25, 25));
  p.fillRect(QRectF(4.5, 4.5, 23, 4), QColor(0x90, 0xa8, 0xc8));
  p.fillRect(QRectF(4.5, 14.5, 23, 4), QColor(0x30, 0x68, 0xc8));
  stroke(p, QColor(0x60, 0x68, 0x78), 1.2);
  for (qreal y : {12.0, 22.0, 25.5}) p.drawLine(QPointF(7, y), QPointF(25, y));
  stroke(p, Qt::white, 1.2);
  p.drawLine(QPointF(7, 16.5), QPointF(25, 16.5));
}

// A broom sweeping a sheet clean: marks taken off.
void broom(QPainter& p) {
  shape(p, Qt::white, 1.2, QColor(0x50, 0x58, 0x68));
  p.drawRect(QRectF(3.5, 3.5, 18, 23));
  stroke(p, QColor(0xb0, 0xb8, 0xc4), 1.2);
  for (qreal y : {9.0, 13.0, 17.0}) p.drawLine(QPointF(6, y), QPointF(18, y));
  stroke(p, QColor(0x8a, 0x5a, 0x2a), 2.4);
  p.drawLine(QPointF(29, 3), QPointF(19, 21));
  shape(p, QColor(0xe8, 0xc0, 0x50), 1, QColor(0x80, 0x60, 0x10));
  p.drawPolygon(QPolygonF({QPointF(17, 19), QPointF(22, 22), QPointF(19, 30), QPointF(10, 27)}));
}

// A question mark on a blue disc: help.
void helpMark(QPainter& p) {
  shape(p, QColor(0x2a, 0x6c, 0xd0), 1.3, QColor(0x10, 0x30, 0x70));
  p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
  glyph(p, QRectF(2, 2, 28, 28), QStringLiteral("?"), Qt::white, 22, false);
}

// A cordless handset with its keypad and aerial.
void handset(QPainter& p) {
  stroke(p, QColor(0x30, 0x30, 0x38), 1.6);
  p.drawLine(QPointF(21, 6), QPointF(21, 1.5));
  shape(p, QColor(0x38, 0x9a, 0x6a), 1.2, QColor(0x10, 0x40, 0x28));
  p.drawRoundedRect(QRectF(9, 5, 14, 26), 3, 3);
  shape(p, QColor(0xc8, 0xe8, 0xd0), 0.8, QColor(0x10, 0x40, 0x28));
  p.drawRect(QRectF(11.5, 8, 9, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf0, 0xf0, 0xf0));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) p.drawRoundedRect(QRectF(11.5 + col * 3.2, 15.5 + row * 3.4, 2.4, 2.2), 0.5, 0.5);
}

// Grey field stones set in mortar: the panel's wallpaper.
void stoneTile(QPainter& p) {
  p.fillRect(QRectF(0, 0, 48, 48), QColor(0x9c, 0x98, 0x90));
  const QRectF stones[] = {{1, 1, 21, 14},  {24, 1, 23, 10}, {24, 13, 11, 12}, {37, 13, 10, 16},
                           {1, 17, 13, 14}, {16, 17, 6, 14}, {24, 27, 11, 20}, {37, 31, 10, 16},
                           {1, 33, 21, 14}};
  p.setPen(QPen(QColor(0x80, 0x7c, 0x74), 0.8));
  for (size_t i = 0; i < std::size(stones); ++i) {
    const int g = 0xc0 + static_cast<int>(i * 7 % 24);
    p.setBrush(QColor(g, g - 4, g - 12));
    p.drawRoundedRect(stones[i], 3, 3);
  }
}

struct Drawing {
  const char* key;
  Draw draw;
  int design = 32;                  // the square it is drawn in
  QPoint hotSpot = QPoint(-1, -1);  // cursors: where they point
};

// clang-format off
const Drawing kDrawings[] = {
    // The runtime's own
    {"application", ledger}, {"default", ledger}, {"exit", door}, {"clipboard", clipboard},
    {"mark", tick}, {"unmark", cross}, {"zoom", magnifier, 32, QPoint(12, 12)},
    {"arrowleft",  [](QPainter& p) { arrow(p, 180); }}, {"arrowright", [](QPainter& p) { arrow(p, 0); }},
    {"arrowup",    [](QPainter& p) { arrow(p, -90); }}, {"arrowdown",  [](QPainter& p) { arrow(p, 90); }},
    // The report preview's
    {"printer", printer}, {"jump", jumpTo}, {"deletepage", deletePage}, {"thumbnails", thumbnails},
    {"firstpage", [](QPainter& p) { arrowToBar(p, false); }}, {"lastpage", [](QPainter& p) { arrowToBar(p, true); }},
    {"pagemarked", pageMarked}, {"pageunmarked", sheetOutline},
    // The program's windows and the main menu's buttons
    {"computer", computer}, {"pc04", pcWithWindow}, {"pc02", pcWithCalendar},
    {"crdfle04", cardFile}, {"crdfle10", contactCard}, {"clock01", clock}, {"order", orderForm},
    {"$", dollar}, {"note14", notePad}, {"mail16b", envelope}, {"phone10", telephone},
    {"tincalc", calculator}, {"files04", folders}, {"poker", playingCard}, {"note17", writing},
    {"blueb", blueBall}, {"globe5b", globe}, {"wrld", globe}, {"bonuscd", compactDisc},
    {"greenb", greenBall}, {"redb", redBall}, {"check", checkMark}, {"envelopes", envelopeStack}, {"downline", downline},
    {"webpress", printingPress}, {"web", spiderWeb}, {"erase02", eraser}, {"phone07", keypadPhone},
    {"close", closeMark},
    {"dial", rotaryDial}, {"email", mailLetter}, {"calendar", calendarPage}, {"bluedot", blueDot},
    {"tile24", quiltTile, 48}, {"tile35", weaveTile, 48},
    // The downline panel's, its lists' and the genealogy's
    {"zilla", pcWithTree}, {"sponsor", sponsorBadge}, {"browse", listRows}, {"clear", broom},
    {"print", printer}, {"help", helpMark}, {"phone15", handset}, {"stone", stoneTile, 48},
    // The invoices': the list's tag mark and a picker's icon, the shipping calculator
    {"check", tick}, {"calc", calculator},
    // The label chooser's
    {"labels", labelSheet}, {"traffic", trafficLight},
    // Cursors
    {"3dsarro", arrow3d, 32, QPoint(1, 1)}, {"glove", glove, 32, QPoint(13, 1)},
};
// clang-format on

const Drawing* find(const std::string& name) {
  const QString key = resourceKey(name);
  if (key.isEmpty()) return nullptr;
  for (const Drawing& d : kDrawings)
    if (key == QLatin1String(d.key)) return &d;
  return nullptr;
}

// Draws `d` as large as fits into `target`, centred.
void paintInto(QPainter& p, const Drawing& d, const QRectF& target) {
  const qreal side = std::min(target.width(), target.height());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(target.center() - QPointF(side / 2, side / 2));
  p.scale(side / d.design, side / d.design);
  d.draw(p);
  p.restore();
}

QImage render(const Drawing& d, QSize size, qreal ratio) {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paintInto(p, d, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// Disabled: grey and lighter, yet still plainly the same picture.
QImage greyed(QImage image) {
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = line[x];
      const int grey = 85 + qGray(c) * 120 / 255;
      line[x] = qRgba(grey, grey, grey, qAlpha(c) * 9 / 10);
    }
  }
  return image;
}

// Icons are drawn once per drawing, size and mode for the whole run: every window hands the
// desktop its icon in all the sizes below, the largest ones costing most of a window's
// opening. Kept as images, which need no application to be destroyed at the end of the
// run and may be drawn on any thread: the program's own icon is drawn while the
// application connects to the display.
using IconKey = std::tuple<const Drawing*, int, int, int, int>;
std::mutex gIconsLock;
std::map<IconKey, QImage> gIcons;

QImage iconImage(const Drawing& d, const QSize& size, QIcon::Mode mode, QIcon::State state) {
  const IconKey key{&d, size.width(), size.height(), static_cast<int>(mode), static_cast<int>(state)};
  {
    std::lock_guard lock(gIconsLock);
    if (const auto it = gIcons.find(key); it != gIcons.end()) return it->second;
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    const QRect rect(QPoint(0, 0), size);
    if (mode != QIcon::Disabled) paintInto(p, d, rect);
    else p.drawImage(rect, greyed(render(d, size, 1.0)));
  }
  std::lock_guard lock(gIconsLock);
  return gIcons.try_emplace(key, std::move(image)).first->second;
}

// What the desktop picks from: title bars, task bars, switchers and launchers.
const QList<QSize>& iconSizes() {
  static const QList<QSize> sizes{QSize(16, 16), QSize(22, 22), QSize(24, 24),   QSize(32, 32),
                                  QSize(48, 48), QSize(64, 64), QSize(128, 128), QSize(256, 256)};
  return sizes;
}

class DrawnEngine : public QIconEngine {
 public:
  explicit DrawnEngine(const Drawing& d) : d_(d) {}
  void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    if (mode != QIcon::Disabled) {
      paintInto(*p, d_, rect);
      return;
    }
    const qreal ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    p->drawImage(rect, greyed(render(d_, rect.size(), ratio)));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (size.isEmpty()) return {};
    return QPixmap::fromImage(iconImage(d_, size, mode, state));
  }
  QIconEngine* clone() const override { return new DrawnEngine(d_); }
  QString key() const override { return QStringLiteral("zandrel-drawn"); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return iconSizes(); }

 private:
  const Drawing& d_;
};

}  // namespace

QString resourceKey(const std::string& name) {
  QString k = QString::fromStdString(name).trimmed().toLower();
  if (k.startsWith('~')) k.remove(0, 1);
  for (const char* prefix : {"icon:", "idi_", "idc_"})
    if (k.startsWith(QLatin1String(prefix))) k.remove(0, static_cast<int>(qstrlen(prefix)));
  const int slash = std::max(k.lastIndexOf('/'), k.lastIndexOf('\\'));
  if (slash >= 0) k.remove(0, slash + 1);
  const int dot = k.lastIndexOf('.');
  if (dot > 0) k.truncate(dot);
  k.remove('_');
  k.remove(' ');
  return k;
}

QIcon drawnIcon(const std::string& name) {
  const Drawing* d = find(name);
  return d ? QIcon(new DrawnEngine(*d)) : QIcon();
}

void drawIconImages(const std::string& name) {
  if (const Drawing* d = find(name))
    for (const QSize& size : iconSizes()) iconImage(*d, size, QIcon::Normal, QIcon::Off);
}

QPixmap drawnPicture(const std::string& name, QSize room) {
  const Drawing* d = find(name);
  if (!d) return {};
  const QSize size = room.isValid() && !room.isEmpty() ? room : QSize(d->design, d->design);
  return QPixmap::fromImage(render(*d, size, 1.0));
}

namespace {

// Drawn once for the run: a window gives each of its controls its cursor, the main menu
// twenty times the same one. Kept as images, as the icons are.
const QImage& cursorImage(const Drawing& d) {
  static std::map<const Drawing*, QImage> drawn;  // GUI thread only
  QImage& image = drawn[&d];
  if (image.isNull()) image = render(d, QSize(d.design, d.design), 1.0);
  return image;
}

// Made once for the run and shared by every control that shows it: a cursor made from a
// picture is converted for the display each time one is made. Never destroyed, as a
// cursor that outlived the application could not let its picture go.
const QCursor& madeCursor(const Drawing& d) {
  static auto* made = new std::map<const Drawing*, QCursor>;  // GUI thread only
  auto it = made->find(&d);
  if (it == made->end())
    it = made->emplace(&d, QCursor(QPixmap::fromImage(cursorImage(d)), d.hotSpot.x(), d.hotSpot.y())).first;
  return it->second;
}

}  // namespace

std::optional<QCursor> drawnCursor(const std::string& name) {
  const Drawing* d = find(name);
  if (!d || d->hotSpot.x() < 0) return std::nullopt;
  return madeCursor(*d);
}

void warmUpCursors() {
  for (const Drawing& d : kDrawings)
    if (d.hotSpot.x() >= 0) madeCursor(d);
}

}  // namespace rt::qt
