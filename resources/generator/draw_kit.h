#pragma once
// Drawing helpers shared by every picture of the generator: the theme colours,
// a world-to-picture mapping with y pointing up, and the small marks (arrows,
// dimensions, angle arcs, labels) that the schematic drawings are made of.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <initializer_list>

namespace quarn::pictures {

namespace ink {
inline const QColor accent{0x00, 0xA0, 0xDF};       // the program's accent blue
inline const QColor grey{0x77, 0x73, 0x70};         // the program's grey
inline const QColor red{0x78, 0x12, 0x13};          // the theme's dark red: what is out of line
inline const QColor dark{0x1E, 0x1C, 0x1A};         // text and outlines
inline const QColor paper{0xF4, 0xF3, 0xF1};        // background of the schematic drawings
inline const QColor body{0x4E, 0x53, 0x5B};         // the near side of a figure
inline const QColor bodyFar{0x8C, 0x91, 0x98};      // the far side of a figure
inline const QColor furniture{0xC8, 0xC1, 0xB6};    // tables, benches, floors
inline const QColor hands{0x00, 0xA0, 0xDF, 0xC0};  // the fitter's hands
}  // namespace ink

QString labelFamily();
void setLabelFamily(const QString& family);

// Maps `world` (x to the right, y up) centred into a picture of `size`, keeping
// its shape, with `margin` of the picture's smaller side left free all round.
void fitWorld(QPainter& p, const QSizeF& size, const QRectF& world, qreal margin = 0.04);

// The pixel size of label text: a fixed share of the picture's height.
qreal labelPixels(const QPainter& p, qreal share = 0.05);

QPen roundPen(const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine);

// A line from `from` to `to` with a filled head of length `head` at `to`.
void arrow(QPainter& p, QPointF from, QPointF to, qreal head);
// A curved arrow along a circle around `centre`, from angle `fromDeg` to `toDeg`.
void arcArrow(QPainter& p, QPointF centre, qreal radius, qreal fromDeg, qreal toDeg, qreal head);
// A dimension line between two points with end ticks, offset sideways by `offset`.
void dimension(QPainter& p, QPointF a, QPointF b, qreal offset, qreal tick);
// An angle arc at `centre` between two directions in degrees (counter-clockwise, world).
void angleArc(QPainter& p, QPointF centre, qreal radius, qreal fromDeg, qreal toDeg);
void dashedLine(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width);

// Text placed at a world point, upright whatever the world mapping; `align` says
// which side of the text touches the point (Qt::AlignCenter centres it there).
void label(QPainter& p, QPointF at, const QString& text, const QColor& colour, Qt::Alignment align = Qt::AlignCenter,
           qreal share = 0.05);

QPolygonF poly(std::initializer_list<QPointF> points);

// A point at `length` from `from` in direction `deg` (degrees, counter-clockwise).
QPointF polar(QPointF from, qreal length, qreal deg);

}  // namespace quarn::pictures
