/*
 * Provides the shared drawing primitives for the generated pictures. fitWorld sets the painter's
 * transform so callers can draw in world units with y up, and the marks (arrow, arcArrow,
 * dimension, angleArc) are built on polar and one filled arrowhead. Each helper that changes pen
 * or brush wraps the change in save/restore, so the caller's pen carries through. label alone
 * undoes the world transform, drawing upright text in device pixels sized by labelPixels, in the
 * family set through setLabelFamily.
 */
#include "resources/generator/draw_kit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace quarn::pictures {

namespace {
// A function-local static, so a change made by setLabelFamily is seen by every later label call in
// the process.
QString& family() {
    static QString name = QStringLiteral("DejaVu Sans");
    return name;
}
constexpr qreal kPi = 3.14159265358979323846;
}  // namespace

QString labelFamily() {
    return family();
}
void setLabelFamily(const QString& name) {
    family() = name;
}

void fitWorld(QPainter& p, const QSizeF& size, const QRectF& world, qreal margin) {
    const qreal free = std::min(size.width(), size.height()) * margin;
    // For an 800 x 600 picture, margin 0.04 and a 2 x 1.5 world, free is 24 and scale is
    // min(752/2, 552/1.5) = 368, so the tighter axis decides.
    const qreal scale =
        std::min((size.width() - 2 * free) / world.width(), (size.height() - 2 * free) / world.height());
    // Transforms compose so the last translate reaches points first: world centre to origin, then
    // scale with y flipped, then move to the picture's centre.
    p.translate(size.width() / 2, size.height() / 2);
    p.scale(scale, -scale);
    p.translate(-world.center().x(), -world.center().y());
}

// Uses the device's pixel size, not the world transform, and never returns less than 10: a 400 x
// 300 device at share 0.05 gives 15, a 150 x 100 one gives 10 rather than 5.
qreal labelPixels(const QPainter& p, qreal share) {
    const QPaintDevice* device = p.device();
    return std::max<qreal>(10.0, std::min(device->height(), device->width()) * share);
}

QPen roundPen(const QColor& colour, qreal width, Qt::PenStyle style) {
    QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

QPolygonF poly(std::initializer_list<QPointF> points) {
    QPolygonF shape;
    for (const QPointF& point : points) shape << point;
    return shape;
}

// Angles grow from +x toward +y, so they turn counter-clockwise in a y-up world and clockwise on
// screen when the painter is not flipped.
QPointF polar(QPointF from, qreal length, qreal deg) {
    const qreal rad = deg * kPi / 180.0;
    return from + QPointF(length * std::cos(rad), length * std::sin(rad));
}

namespace {
// The triangle's back corners lie at distance head from the tip, 25 degrees either side of the
// reversed direction, and it is filled in the pen's colour.
void arrowHead(QPainter& p, QPointF tip, qreal directionDeg, qreal head) {
    QPolygonF shape;
    shape << tip << polar(tip, head, directionDeg + 180 - 25) << polar(tip, head, directionDeg + 180 + 25);
    p.save();
    p.setBrush(p.pen().color());
    QPen pen = p.pen();
    // A solid mitred outline keeps a dashed or round-joined caller pen from breaking or blunting
    // the point; save/restore puts pen and brush back.
    pen.setStyle(Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawPolygon(shape);
    p.restore();
}

qreal directionDeg(QPointF from, QPointF to) {
    return std::atan2(to.y() - from.y(), to.x() - from.x()) * 180.0 / kPi;
}
}  // namespace

// The shaft stops 0.6 head short of the tip, inside the head, whose depth along the line is head x
// cos 25 (about 0.91 head), so the shaft's cap stays under the filled triangle.
void arrow(QPainter& p, QPointF from, QPointF to, qreal head) {
    const qreal deg = directionDeg(from, to);
    p.drawLine(from, polar(to, head * 0.6, deg + 180));
    arrowHead(p, to, deg, head);
}

void arcArrow(QPainter& p, QPointF centre, qreal radius, qreal fromDeg, qreal toDeg, qreal head) {
    QPainterPath path;
    path.moveTo(polar(centre, radius, fromDeg));
    // The arc is made of 24 straight pieces and sweeps the way toDeg - fromDeg points, so 200 to
    // -100 sweeps 300 degrees with falling angles.
    const int steps = 24;
    for (int i = 1; i <= steps; ++i) {
        path.lineTo(polar(centre, radius, fromDeg + (toDeg - fromDeg) * i / steps));
    }
    p.save();
    // No brush, so the open path is not filled across its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
    // The head points along the tangent at the end, 90 degrees ahead of the sweep; equal angles
    // take the -90 case.
    const qreal tangent = toDeg + (toDeg > fromDeg ? 90 : -90);
    arrowHead(p, polar(centre, radius, toDeg), tangent, head);
}

// Draws the measuring line beside a-b at distance offset on the counter-clockwise side of the
// direction a to b. It adds dashed half-width extension lines from the points, ticks reaching tick
// either side of each end, and two arrows from the midpoint out to the ends.
void dimension(QPainter& p, QPointF a, QPointF b, qreal offset, qreal tick) {
    const qreal deg = directionDeg(a, b);
    const QPointF shift = polar(QPointF(), offset, deg + 90);
    const QPointF a2 = a + shift;
    const QPointF b2 = b + shift;
    p.save();
    QPen thin = p.pen();
    thin.setWidthF(thin.widthF() * 0.5);
    thin.setStyle(Qt::DashLine);
    p.setPen(thin);
    // With zero offset the extension lines would have no length, so they are skipped.
    if (offset != 0.0) {
        p.drawLine(a, a2);
        p.drawLine(b, b2);
    }
    p.restore();
    // The ticks and arrows use the caller's pen, restored just above.
    p.drawLine(polar(a2, tick, deg + 90), polar(a2, tick, deg - 90));
    p.drawLine(polar(b2, tick, deg + 90), polar(b2, tick, deg - 90));
    const qreal head = tick * 1.6;
    arrow(p, (a2 + b2) / 2, a2, head);
    arrow(p, (a2 + b2) / 2, b2, head);
}

void angleArc(QPainter& p, QPointF centre, qreal radius, qreal fromDeg, qreal toDeg) {
    QPainterPath path;
    const int steps = 24;
    path.moveTo(polar(centre, radius, fromDeg));
    for (int i = 1; i <= steps; ++i) {
        path.lineTo(polar(centre, radius, fromDeg + (toDeg - fromDeg) * i / steps));
    }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void dashedLine(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width) {
    p.save();
    // Flat caps end each dash where the pattern says; the caller's pen comes back at restore.
    QPen pen(colour, width, Qt::DashLine, Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(a, b);
    p.restore();
}

void label(QPainter& p, QPointF at, const QString& text, const QColor& colour, Qt::Alignment align, qreal share) {
    // The anchor is mapped to device pixels before the transform is reset, so the text is neither
    // flipped nor scaled by the world mapping.
    const QPointF anchor = p.transform().map(at);
    p.save();
    p.resetTransform();
    QFont font(labelFamily());
    // The share-based size is rounded to whole pixels, for example 15.6 to 16.
    font.setPixelSize(static_cast<int>(std::lround(labelPixels(p, share))));
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    // A large layout box yields the text's natural size without wrapping.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text);
    // The text is centred by default. A left or right flag moves the box's edge onto the anchor,
    // with right winning if both are given; top and bottom work the same way, with bottom winning.
    QPointF topLeft = anchor - QPointF(box.width() / 2, box.height() / 2);
    if (align & Qt::AlignLeft) topLeft.setX(anchor.x());
    if (align & Qt::AlignRight) topLeft.setX(anchor.x() - box.width());
    if (align & Qt::AlignTop) topLeft.setY(anchor.y());
    if (align & Qt::AlignBottom) topLeft.setY(anchor.y() - box.height());
    // Keep the text inside the picture whatever the anchor.
    const QSizeF page(p.device()->width(), p.device()->height());
    // The upper bound is held at 2 or more so clamp's range stays valid: text wider than the page
    // starts at x = 2.
    topLeft.setX(std::clamp(topLeft.x(), 2.0, std::max(2.0, page.width() - box.width() - 2)));
    topLeft.setY(std::clamp(topLeft.y(), 2.0, std::max(2.0, page.height() - box.height() - 2)));
    p.setPen(colour);
    p.drawText(QRectF(topLeft, box.size()), Qt::AlignCenter, text);
    p.restore();
}

}  // namespace quarn::pictures
