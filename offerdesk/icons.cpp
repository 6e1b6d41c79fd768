/*
 * Draws the pictures of the 16- and 32-pixel image lists with QPainter, one small routine per
 * shape (plus, cross, tick, arrow, sheet, folder, cylinder, gear, person, lightning). DrawIcon16
 * and DrawIcon32 each make a transparent square, scale the painter from design units to pixels and
 * hand it to a switch on the index, which combines those routines with the shared colours. An
 * index the switch does not know gets nothing drawn, so its picture stays fully transparent.
 */
#include "offerdesk/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace offerdesk {

namespace {

// Colours shared by several pictures; kOutline is the thin border of sheets, boxes and the pencil.
const QColor kOutline(60, 60, 70);
const QColor kGreen(46, 160, 67), kRed(210, 50, 45), kBlue(40, 110, 200), kYellow(240, 190, 60);
const QColor kPaper(250, 250, 250), kGrey(130, 130, 140), kTeal(0, 128, 128);

// Starts every picture fully transparent, so only what is painted shows over the toolbar or menu
// behind it.
QPixmap Canvas(int size) {
  QPixmap p(size, size);
  p.fill(Qt::transparent);
  return p;
}

// Scales the painter by size / design, so shapes are given in design units; both callers pass the
// same number twice, so the factor is 1 now.
void Setup(QPainter& g, int size, qreal design) {
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(size / design, size / design);
}

// Top-to-bottom gradient from a lighter to a darker shade of the same colour, between the given y
// values in design units.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& c) {
  QLinearGradient lg(0, top, 0, bottom);
  lg.setColorAt(0, c.lighter(135));
  lg.setColorAt(1, c.darker(115));
  return lg;
}

// The plus is two rectangles in one path; WindingFill with simplified() merges them into one
// outline, so the pen draws no lines where the bars cross.
void Plus(QPainter& g, QPointF c, qreal arm, qreal w, const QColor& col) {
  QPainterPath p;
  p.addRect(QRectF(c.x() - arm, c.y() - w / 2, 2 * arm, w));
  p.addRect(QRectF(c.x() - w / 2, c.y() - arm, w, 2 * arm));
  p.setFillRule(Qt::WindingFill);
  g.setPen(QPen(col.darker(140), 0.8));
  g.setBrush(col);
  g.drawPath(p.simplified());
}

// Save and restore keep the translation and rotation from reaching later drawing; a plus turned 45
// degrees around its centre gives the cross.
void Cross(QPainter& g, QPointF c, qreal arm, qreal w, const QColor& col) {
  g.save();
  g.translate(c);
  g.rotate(45);
  Plus(g, QPointF(0, 0), arm, w, col);
  g.restore();
}

// The tick is a stroked polyline, not a filled shape, hence NoBrush; round caps and joins soften
// its ends and its bend at (6.5, 12).
void Check(QPainter& g, const QColor& col, qreal width) {
  QPainterPath p;
  p.moveTo(3, 8.5);
  p.lineTo(6.5, 12);
  p.lineTo(13, 4);
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(col, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.drawPath(p);
}

// One seven-point outline for either direction; the down arrow is the up arrow mirrored about y =
// 8 (tip at y 2 becomes y 14, shoulders at 8.5 become 7.5).
void Arrow(QPainter& g, bool up, const QColor& col) {
  QPolygonF poly;
  if (up)
    poly << QPointF(8, 2) << QPointF(14, 8.5) << QPointF(10.5, 8.5) << QPointF(10.5, 14)
         << QPointF(5.5, 14) << QPointF(5.5, 8.5) << QPointF(2, 8.5);
  else
    poly << QPointF(8, 14) << QPointF(14, 7.5) << QPointF(10.5, 7.5) << QPointF(10.5, 2)
         << QPointF(5.5, 2) << QPointF(5.5, 7.5) << QPointF(2, 7.5);
  g.setPen(QPen(col.darker(140), 0.8));
  g.setBrush(Vertical(2, 14, col));
  g.drawPolygon(poly);
}

// A page with its top-right corner cut off by `fold`; the two lines afterwards draw the crease, a
// vertical and a horizontal edge meeting at the inner corner.
void Sheet(QPainter& g, QRectF r, qreal fold) {
  QPainterPath p;
  p.moveTo(r.left(), r.top());
  p.lineTo(r.right() - fold, r.top());
  p.lineTo(r.right(), r.top() + fold);
  p.lineTo(r.right(), r.bottom());
  p.lineTo(r.left(), r.bottom());
  p.closeSubpath();
  g.setPen(QPen(kOutline, 0.8));
  g.setBrush(kPaper);
  g.drawPath(p);
  g.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  g.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// k scales the 16-unit coordinates: with s = 16 every point stays as written, with s = 32 each
// doubles.
void Folder(QPainter& g, qreal s) {
  // s: the design unit (16 for the small list).
  const qreal k = s / 16.0;
  QPainterPath back;
  back.moveTo(1 * k, 3 * k);
  back.lineTo(6 * k, 3 * k);
  back.lineTo(7.5 * k, 4.5 * k);
  back.lineTo(14 * k, 4.5 * k);
  back.lineTo(14 * k, 13 * k);
  back.lineTo(1 * k, 13 * k);
  back.closeSubpath();
  g.setPen(QPen(QColor(160, 110, 20), 0.8 * k));
  g.setBrush(kYellow.darker(110));
  g.drawPath(back);
  // The front flap is a parallelogram from y 7k to 13k drawn over the back, its top edge shifted
  // right so the folder reads as opened.
  QPolygonF front;
  front << QPointF(3 * k, 7 * k) << QPointF(15.5 * k, 7 * k) << QPointF(13.5 * k, 13 * k)
        << QPointF(1 * k, 13 * k);
  g.setBrush(Vertical(7 * k, 13 * k, kYellow));
  g.drawPolygon(front);
}

void Cylinder(QPainter& g, QRectF r, const QColor& col, int bands) {
  const qreal eh = r.height() * 0.22;
  QLinearGradient lg(r.left(), 0, r.right(), 0);
  lg.setColorAt(0, col.darker(120));
  lg.setColorAt(0.35, col.lighter(140));
  lg.setColorAt(1, col.darker(135));
  QPainterPath body;
  body.moveTo(r.left(), r.top() + eh / 2);
  body.lineTo(r.left(), r.bottom() - eh / 2);
  // arcTo counts in degrees: from 180 (left) sweeping +180 goes through the bottom to the right,
  // drawing the lower half of the bottom ellipse.
  body.arcTo(QRectF(r.left(), r.bottom() - eh, r.width(), eh), 180, 180);
  body.lineTo(r.right(), r.top() + eh / 2);
  body.closeSubpath();
  // The pen width follows the width, 11/16 ≈ 0.69 units for the 16-pixel database picture.
  g.setPen(QPen(col.darker(170), r.width() / 16));
  g.setBrush(lg);
  g.drawPath(body);
  g.setBrush(Qt::NoBrush);
  // bands - 1 lower half-arcs split the body evenly; for height 14, eh 3.08 and 3 bands they sit
  // at y ≈ 4.64 and 8.28. drawArc takes sixteenths of a degree, hence the * 16.
  for (int i = 1; i < bands; ++i) {
    const qreal y = r.top() + (r.height() - eh) * i / bands;
    g.drawArc(QRectF(r.left(), y, r.width(), eh), 180 * 16, 180 * 16);
  }
  // The top ellipse is drawn last and filled, so it covers the straight line the body path closed
  // with across the top.
  g.setBrush(col.lighter(160));
  g.drawEllipse(QRectF(r.left(), r.top(), r.width(), eh));
}

// Four points per tooth, two on the outer radius and two at 78% of it: 8 teeth give 32 points
// 11.25° apart, and with outer 7 the inner points lie at 5.46.
void Gear(QPainter& g, QPointF c, qreal outer, qreal inner, int teeth, const QColor& col) {
  QPainterPath p;
  const int n = teeth * 4;
  for (int i = 0; i < n; ++i) {
    const qreal a = 2 * M_PI * i / n;
    const qreal r = (i % 4 < 2) ? outer : outer * 0.78;
    const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
    if (i == 0)
      p.moveTo(pt);
    else
      p.lineTo(pt);
  }
  p.closeSubpath();
  // The hole is cut out of the outline (subtracted), so whatever is behind the gear shows through
  // the middle.
  QPainterPath hole;
  hole.addEllipse(c, inner, inner);
  g.setPen(QPen(col.darker(150), outer / 10));
  QRadialGradient rg(c, outer);
  rg.setColorAt(0, col.lighter(150));
  rg.setColorAt(1, col);
  g.setBrush(rg);
  g.drawPath(p.subtracted(hole));
}

// Head of radius s/4; the shoulders are a cubic curve over a rectangle starting s/3.2 below the
// head's centre: for s = 9 and head at y 12.5 the body spans y 15.31 to 23.41.
void Person(QPainter& g, QPointF head, qreal s, const QColor& col) {
  g.setPen(QPen(col.darker(150), s / 12));
  g.setBrush(Vertical(head.y() - s / 4, head.y() + s / 4, col));
  g.drawEllipse(head, s / 4, s / 4);
  QPainterPath body;
  const QRectF r(head.x() - s / 2, head.y() + s / 3.2, s, s * 0.9);
  body.moveTo(r.left(), r.bottom());
  body.cubicTo(r.left(), r.top(), r.right(), r.top(), r.right(), r.bottom());
  body.closeSubpath();
  g.setBrush(Vertical(r.top(), r.bottom(), col));
  g.drawPath(body);
}

void Lightning(QPainter& g, const QColor& col) {
  QPolygonF p;
  p << QPointF(9.5, 1) << QPointF(3.5, 9) << QPointF(7.5, 9) << QPointF(6, 15) << QPointF(12.5, 6.5)
    << QPointF(8.5, 6.5) << QPointF(10.5, 1);
  g.setPen(QPen(col.darker(160), 0.8));
  g.setBrush(Vertical(1, 15, col));
  g.drawPolygon(p);
}

// Indexes follow the Icon16 enum that the other forms use to address the lists.
void Draw16(QPainter& g, int index) {
  switch (index) {
    case icoAdd: Plus(g, QPointF(8, 8), 6, 3.4, kGreen); break;
    case icoDelete: Cross(g, QPointF(8, 8), 6.5, 3.2, kRed); break;
    case icoEdit: {
      // The pencil is built lying along the x axis around (0,0) and turned 45 degrees about the
      // picture's centre; save/restore undo that for later drawing.
      g.save();
      g.translate(8, 8);
      g.rotate(45);
      g.setPen(QPen(kOutline, 0.8));
      g.setBrush(Vertical(-2, 2, kYellow));
      // Body from x -5 to 4, the end piece from 4 to 6.5, and the point a triangle reaching x -8.
      g.drawRect(QRectF(-5, -2, 9, 4));
      g.setBrush(QColor(230, 130, 140));
      g.drawRect(QRectF(4, -2, 2.5, 4));
      QPolygonF tip;
      tip << QPointF(-5, -2) << QPointF(-8, 0) << QPointF(-5, 2);
      g.setBrush(QColor(240, 215, 170));
      g.drawPolygon(tip);
      g.restore();
      break;
    }
    case icoUp: Arrow(g, true, kBlue); break;
    case icoDown: Arrow(g, false, kBlue); break;
    case icoOpen: Folder(g, 16); break;
    case icoSave: {
      g.setPen(QPen(QColor(20, 50, 110), 0.8));
      g.setBrush(Vertical(1.5, 14.5, kBlue));
      g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.2, 1.2);
      g.setBrush(kPaper);
      g.drawRect(QRectF(4, 1.5, 8, 5));
      g.setBrush(QColor(200, 205, 215));
      g.drawRect(QRectF(4, 9, 8, 5.5));
      g.setBrush(QColor(20, 50, 110));
      g.drawRect(QRectF(9.5, 2.5, 1.5, 3));
      break;
    }
    case icoOK: Check(g, kGreen, 2.6); break;
    case icoCancel: {
      g.setPen(QPen(kRed.darker(140), 0.8));
      g.setBrush(Vertical(1, 15, kRed));
      g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      Cross(g, QPointF(8, 8), 4.2, 2, Qt::white);
      break;
    }
    case icoClone:
      // Two sheets, the second offset right and down so it overlaps the first.
      Sheet(g, QRectF(1.5, 1.5, 9, 11), 3);
      Sheet(g, QRectF(5.5, 4, 9, 11), 3);
      break;
    case icoExport:
    // Both share one sheet and differ only in the arrow: export points right to x 15.5, past the
    // page's edge at 11.5; import points left to x 5.5, onto the page.
    case icoImport: {
      Sheet(g, QRectF(1.5, 1.5, 10, 13), 3.5);
      g.setPen(QPen(kGreen.darker(140), 0.8));
      g.setBrush(kGreen);
      QPolygonF a;
      if (index == icoExport)
        a << QPointF(6, 7) << QPointF(11, 7) << QPointF(11, 4.5) << QPointF(15.5, 9) << QPointF(11, 13.5)
          << QPointF(11, 11) << QPointF(6, 11);
      else
        a << QPointF(15.5, 7) << QPointF(10, 7) << QPointF(10, 4.5) << QPointF(5.5, 9) << QPointF(10, 13.5)
          << QPointF(10, 11) << QPointF(15.5, 11);
      g.drawPolygon(a);
      break;
    }
    case icoDatabase: Cylinder(g, QRectF(2.5, 1, 11, 14), kBlue, 3); break;
    case icoTest: Lightning(g, kYellow); break;
    case icoRefresh: {
      g.setBrush(Qt::NoBrush);
      g.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::FlatCap));
      // An arc starting at 60 degrees and sweeping 280 leaves an 80-degree gap at the upper right;
      // the arrowhead triangle is drawn in that gap at the top.
      g.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
      QPolygonF head;
      head << QPointF(9, 0.5) << QPointF(13.5, 3.5) << QPointF(9, 6.5);
      // The head is filled without a pen so it joins the flat-capped arc with no visible outline.
      g.setPen(Qt::NoPen);
      g.setBrush(kGreen);
      g.drawPolygon(head);
      break;
    }
    case icoNew: Sheet(g, QRectF(3, 1.5, 10, 13), 3.5); break;
    case icoSettings: Gear(g, QPointF(8, 8), 7, 2.2, 8, kGrey); break;
    case icoGroupHeader: {
      QPolygonF tri;
      tri << QPointF(4, 3) << QPointF(13, 8) << QPointF(4, 13);
      g.setPen(QPen(kTeal.darker(140), 0.8));
      g.setBrush(Vertical(3, 13, kTeal));
      g.drawPolygon(tri);
      break;
    }
    case icoSelectAll:
    // The same framed box for both; select-all adds the tick, invert fills the lower-right
    // triangle under the diagonal.
    case icoInvertSelection: {
      g.setPen(QPen(kOutline, 1));
      g.setBrush(kPaper);
      g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
      if (index == icoSelectAll) {
        Check(g, kGreen, 2.2);
      } else {
        g.setPen(Qt::NoPen);
        g.setBrush(kBlue);
        QPolygonF half;
        half << QPointF(2, 14) << QPointF(14, 2) << QPointF(14, 14);
        g.drawPolygon(half);
      }
      break;
    }
    // Unknown indexes draw nothing: the caller still returns a transparent picture of full size.
    default: break;
  }
}

// Indexes follow the Icon32 enum of the main toolbar lists; coordinates are in 32 design units.
void Draw32(QPainter& g, int index) {
  switch (index) {
    case ico32Database:
      Cylinder(g, QRectF(6, 2, 20, 28), kBlue, 3);
      break;
    case ico32Materials: {
      // A roll of cover material with a swatch unrolled from it.
      g.setPen(QPen(QColor(90, 40, 20), 0.9));
      QPolygonF cloth;
      cloth << QPointF(10, 8) << QPointF(30, 14) << QPointF(30, 30) << QPointF(10, 24);
      QLinearGradient lg(10, 8, 30, 30);
      lg.setColorAt(0, QColor(200, 90, 60));
      lg.setColorAt(1, QColor(140, 50, 30));
      g.setBrush(lg);
      g.drawPolygon(cloth);
      g.setPen(QPen(QColor(240, 200, 180, 160), 0.8, Qt::DashLine));
      g.drawLine(QPointF(12, 11), QPointF(28, 16));
      g.drawLine(QPointF(12, 22), QPointF(28, 27));
      g.setPen(QPen(QColor(90, 40, 20), 0.9));
      QLinearGradient roll(2, 0, 14, 0);
      roll.setColorAt(0, QColor(150, 60, 35));
      roll.setColorAt(0.4, QColor(230, 130, 95));
      roll.setColorAt(1, QColor(130, 50, 30));
      g.setBrush(roll);
      // The roll is drawn after the cloth so it covers the cloth's left edge; its light ellipse at
      // the top is the roll's end face.
      g.drawRoundedRect(QRectF(3, 3, 10, 24), 5, 3);
      g.setBrush(QColor(245, 225, 200));
      g.drawEllipse(QRectF(5, 2, 6, 3));
      break;
    }
    case ico32Parameters:
      // A larger gear and a smaller one offset down and right, so their outlines overlap.
      Gear(g, QPointF(13, 13), 11, 4, 9, kGrey);
      Gear(g, QPointF(24, 24), 7, 2.6, 7, kTeal);
      break;
    case ico32CustomerData: {
      g.setPen(QPen(kOutline, 1));
      g.setBrush(kPaper);
      g.drawRoundedRect(QRectF(2, 6, 28, 21), 2.5, 2.5);
      g.setPen(QPen(kGrey, 1.6, Qt::SolidLine, Qt::RoundCap));
      // Three text lines on the card's right half at y 12, 17 and 22; the person stands on the
      // left.
      for (int i = 0; i < 3; ++i) g.drawLine(QPointF(16, 12 + 5 * i), QPointF(27, 12 + 5 * i));
      Person(g, QPointF(9.5, 12.5), 9, kBlue);
      break;
    }
    case ico32Interface: {
      g.setPen(QPen(kOutline, 1));
      g.setBrush(kPaper);
      g.drawRoundedRect(QRectF(2, 4, 28, 24), 2, 2);
      g.setBrush(Vertical(4, 9, kTeal));
      g.drawRect(QRectF(2, 4, 28, 5));
      // Four coloured dots 6 units apart, starting at x 5, under the teal title bar.
      const QColor swatches[] = {kRed, kYellow, kGreen, kBlue};
      for (int i = 0; i < 4; ++i) {
        g.setBrush(swatches[i]);
        g.drawEllipse(QRectF(5 + 6 * i, 14, 5, 5));
      }
      g.setPen(QPen(kGrey, 1.4, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(QPointF(6, 23.5), QPointF(26, 23.5));
      break;
    }
    case ico32Installer: {
      // A box with an arrow going into it.
      g.setPen(QPen(QColor(120, 80, 30), 1));
      QPolygonF top;
      // The box is three faces in three shades (top, left, right) sharing the corner (16,20), with
      // the arrow drawn last over the top face.
      top << QPointF(4, 16) << QPointF(16, 12) << QPointF(28, 16) << QPointF(16, 20);
      g.setBrush(QColor(230, 190, 120));
      g.drawPolygon(top);
      QPolygonF left;
      left << QPointF(4, 16) << QPointF(16, 20) << QPointF(16, 31) << QPointF(4, 27);
      g.setBrush(QColor(205, 160, 90));
      g.drawPolygon(left);
      QPolygonF right;
      right << QPointF(28, 16) << QPointF(16, 20) << QPointF(16, 31) << QPointF(28, 27);
      g.setBrush(QColor(185, 140, 75));
      g.drawPolygon(right);
      QPolygonF arrow;
      arrow << QPointF(13, 1) << QPointF(19, 1) << QPointF(19, 9) << QPointF(23, 9) << QPointF(16, 17)
            << QPointF(9, 9) << QPointF(13, 9);
      g.setPen(QPen(kGreen.darker(150), 1));
      g.setBrush(Vertical(1, 17, kGreen));
      g.drawPolygon(arrow);
      break;
    }
    default: break;
  }
}

}  // namespace

// Canvas, scale, draw: the QPainter ends when it goes out of scope, and the returned pixmap holds
// the picture.
QPixmap DrawIcon16(int index) {
  QPixmap p = Canvas(16);
  QPainter g(&p);
  Setup(g, 16, 16);
  Draw16(g, index);
  return p;
}

QPixmap DrawIcon32(int index) {
  QPixmap p = Canvas(32);
  QPainter g(&p);
  Setup(g, 32, 32);
  Draw32(g, index);
  return p;
}

}  // namespace offerdesk
