/*
 * Supplies the program's pictures: the window icon comes from resource files, while the logo,
 * toolbar buttons and progress pictures are painted in code. Each Draw function paints one motif
 * into a given rectangle, with nearly all positions as fractions of its size, so ToolbarPicture
 * and ProgressPicture can share motifs at different sizes. Shapes are opaque and painted back to
 * front, so the order of calls decides what covers what. The Draw functions leave their pen and
 * brush set in the painter, so each step sets what it needs. Painting on a QPixmap requires a
 * running QGuiApplication.
 */
#include "ui/qtservices/artwork.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "ui/qtservices/qtext.h"

namespace tessarin {
namespace {

const QColor kFace(192, 192, 192);
const QColor kInk(40, 40, 48);
const QColor kPaper(250, 250, 244);
const QColor kTeal(0, 128, 128);
const QColor kAmber(230, 160, 20);

// A new QPixmap has undefined contents, so it is filled before anything is painted on it.
QPixmap Blank(int w, int h, const QColor& fill) {
  QPixmap pm(w, h);
  pm.fill(fill);
  return pm;
}

// A sheet of paper with a folded corner inside the rectangle.
void DrawPage(QPainter& p, const QRectF& r) {
  // The fold is taken from the width for both directions, so the corner stays at 45 degrees on a
  // tall or wide sheet: a width of 20 folds 6 across and 6 down.
  const qreal fold = r.width() * 0.3;
  QPolygonF sheet;
  sheet << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
        << r.bottomRight() << r.bottomLeft();
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawPolygon(sheet);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void DrawNew(QPainter& p, const QRectF& r) {
  DrawPage(p, r.adjusted(r.width() * 0.2, 0, -r.width() * 0.15, 0));
  // Set after DrawPage, which leaves its own ink pen behind.
  p.setPen(QPen(kAmber, 2));
  const QPointF c(r.left() + r.width() * 0.3, r.top() + r.height() * 0.3);
  // Half the length of each stroke, from the width alone, so both arms of the plus are equal.
  const qreal s = r.width() * 0.18;
  p.drawLine(c - QPointF(s, 0), c + QPointF(s, 0));
  p.drawLine(c - QPointF(0, s), c + QPointF(0, s));
}

void DrawCut(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(Qt::NoBrush);
  // Used as width and height, which keeps the handles round when the area is not square.
  const qreal ring = r.width() * 0.22;
  p.drawEllipse(QRectF(r.left() + r.width() * 0.1, r.bottom() - ring, ring, ring));
  p.drawEllipse(QRectF(r.right() - r.width() * 0.1 - ring, r.bottom() - ring, ring, ring));
  // The blades mirror each other about the middle: one runs from 0.3 to 0.75 of the width, the
  // other from 0.7 to 0.25, and they cross at 0.5.
  p.drawLine(QPointF(r.left() + r.width() * 0.3, r.bottom() - ring),
             QPointF(r.right() - r.width() * 0.25, r.top()));
  p.drawLine(QPointF(r.right() - r.width() * 0.3, r.bottom() - ring),
             QPointF(r.left() + r.width() * 0.25, r.top()));
}

void DrawCopy(QPainter& p, const QRectF& r) {
  DrawPage(p, QRectF(r.left(), r.top(), r.width() * 0.6, r.height() * 0.75));
  // Painted second, so its paper covers the overlapping part of the first page. Starting at 0.4
  // and 0.25 with sizes 0.6 and 0.75, it ends exactly at the rectangle's right and bottom edges.
  DrawPage(
      p, QRectF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.25, r.width() * 0.6, r.height() * 0.75));
}

void DrawPaste(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(170, 120, 60));
  p.drawRoundedRect(r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.25, 0), 2, 2);
  // Replaces the board's brown, which would otherwise fill the clip as well.
  p.setBrush(kFace);
  p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top(), r.width() * 0.3, r.height() * 0.2));
  DrawPage(p, QRectF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.35, r.width() * 0.55,
                     r.height() * 0.65));
}

void DrawGenerate(QPainter& p, const QRectF& r) {
  // The page takes the left 65 percent; the bolt reaches back to 50 percent and is painted later,
  // so it lies over the page's edge.
  DrawPage(p, r.adjusted(0, 0, -r.width() * 0.35, 0));
  QPolygonF bolt;
  // The points run down the left side and back up the right. The two inner steps sit 1 pixel below
  // and 2 above the centre, fixed offsets that do not scale with the rectangle.
  bolt << QPointF(r.left() + r.width() * 0.75, r.top())
       << QPointF(r.left() + r.width() * 0.5, r.center().y() + 1)
       << QPointF(r.left() + r.width() * 0.7, r.center().y() + 1)
       << QPointF(r.left() + r.width() * 0.55, r.bottom()) << QPointF(r.right(), r.center().y() - 2)
       << QPointF(r.left() + r.width() * 0.8, r.center().y() - 2);
  p.setPen(QPen(kInk, 1));
  p.setBrush(kAmber);
  p.drawPolygon(bolt);
}

void DrawInstall(QPainter& p, const QRectF& r) {
  const QRectF globe(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.65,
                     r.height() * 0.7);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(120, 180, 230));
  p.drawEllipse(globe);
  p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
  // Without a brush the inner ellipse is a bare outline; a filled one would cover the line across
  // the globe. It is inset by 30 percent on each side, leaving 40 percent of the globe's width.
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(globe.adjusted(globe.width() * 0.3, 0, -globe.width() * 0.3, 0));
  QPolygonF arrow;
  // The shaft spans 0.15 to 0.45 of the height and the head 0 to 0.6, both centred on the tip at
  // 0.3. The tip reaches 0.55 of the width, over the globe that starts at 0.35.
  arrow << QPointF(r.left(), r.top() + r.height() * 0.15)
        << QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.15)
        << QPointF(r.left() + r.width() * 0.3, r.top())
        << QPointF(r.left() + r.width() * 0.55, r.top() + r.height() * 0.3)
        << QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.6)
        << QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.45)
        << QPointF(r.left(), r.top() + r.height() * 0.45);
  p.setBrush(kTeal);
  p.drawPolygon(arrow);
}

// A picture of the progress window, 480 twips square on a clear background.
QPixmap ProgressPicture(void (*draw)(QPainter&, const QRectF&)) {
  // The transparent fill lets the window behind show around the motif.
  QPixmap pm = Blank(Twips(480), Twips(480), Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset of 1 pixel leaves room for outlines, which extend half their pen width beyond the
  // shape.
  draw(p, QRectF(1, 1, pm.width() - 2, pm.height() - 2));
  return pm;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  // With several sizes added, QIcon can pick a fitting one for each use instead of scaling a
  // single picture.
  for (const int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QString(":/icons/tessarin-%1.png").arg(size));
  return icon;
}

QPixmap LogoPicture() {
  const int w = Twips(3000);
  const int h = Twips(900);
  QPixmap pm = Blank(w, h, kPaper);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A strip of mosaic tiles along the left, in the site tool's two colours.
  const int tile = h / 4;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const bool dark = (row + col) % 2 == 0;
      // Leaves gaps of 3 pixels: with a tile of 15, squares 12 wide start at 2, 17, 32 and 47.
      p.fillRect(QRect(col * tile + 2, row * tile + 2, tile - 3, tile - 3), dark ? kTeal : kAmber);
    }
  }
  QFont font = p.font();
  font.setBold(true);
  // Starts 8 pixels right of the tiles and ends 6 pixels before the picture's right edge.
  const QRect textArea(4 * tile + 8, 0, w - 4 * tile - 14, h);
  int size = h / 2;
  // Tries sizes downwards from half the height until the name fits. The size is lowered right
  // after use, so 7 is the last one tried, and the name is then drawn even if it is still too
  // wide.
  do {
    font.setPixelSize(size--);
  } while (size > 6 && QFontMetrics(font).horizontalAdvance("Tessarin") > textArea.width());
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(textArea, Qt::AlignCenter, "Tessarin");
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::NoBrush);
  // One pixel smaller each way, because the outline's right and bottom sides would otherwise fall
  // just outside the pixmap.
  p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
  return pm;
}

QPixmap ToolbarPicture(ToolPicture which, bool down) {
  const int w = Twips(375);
  const int h = Twips(330);
  QPixmap pm = Blank(w, h, kFace);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A raised bevel when released, a sunken one with the picture moved by a pixel when pressed.
  const QColor light = down ? QColor(128, 128, 128) : QColor(255, 255, 255);
  const QColor dark = down ? QColor(255, 255, 255) : QColor(128, 128, 128);
  p.setPen(light);
  p.drawLine(0, 0, w - 1, 0);
  p.drawLine(0, 0, 0, h - 1);
  // Painted after the light lines, so the two corners they share, top right and bottom left, take
  // this colour.
  p.setPen(dark);
  p.drawLine(0, h - 1, w - 1, h - 1);
  p.drawLine(w - 1, 0, w - 1, h - 1);
  const qreal shift = down ? 1 : 0;
  // Leaves a margin around the motif. At a width of 25 it spans x = 4 to 21 when released and 5 to
  // 22 when pressed, clear of the bevel both times.
  const QRectF area(4 + shift, 3 + shift, w - 8, h - 6);
  // There is no default case: a value without its own case would give an empty button with just
  // the bevel.
  switch (which) {
    case ToolPicture::New:
      DrawNew(p, area);
      break;
    case ToolPicture::Cut:
      DrawCut(p, area);
      break;
    case ToolPicture::Copy:
      DrawCopy(p, area);
      break;
    case ToolPicture::Paste:
      DrawPaste(p, area);
      break;
    case ToolPicture::Generate:
      DrawGenerate(p, area);
      break;
    case ToolPicture::Install:
      DrawInstall(p, area);
      break;
  }
  return pm;
}

QPixmap WorkingPicture() { return ProgressPicture(DrawGenerate); }

QPixmap FinishedPicture() { return ProgressPicture(DrawInstall); }

}  // namespace tessarin
