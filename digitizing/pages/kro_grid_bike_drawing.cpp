/*
 * Draws a side view of the measured bike onto the Kro grid. Each draw calls beginPicture, which
 * runs updateGeometry: that derives circles and points from the record's BikeGeometry and moves
 * the saddle, grip and pad traces into bike coordinates. drawBike then paints the tubes, wheels,
 * fork, stays and traces, while drawFitBike paints the fit rig with the traces when the record's
 * frame is a fit bike. Positions are the x and z of bike coordinates in metres. Parts not yet
 * captured are held as invalid points or circles, and every helper skips non-finite values, so a
 * partly captured bike shows only what exists.
 */
#include "digitizing/pages/kro_grid_bike_drawing.h"

#include "core/app/theme_colors.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/bike_geometry.h"
#include "digitizing/fit_rig_columns.h"
#include "foundation/constants.h"

#include <QPolygonF>

#include <cmath>
#include <initializer_list>

namespace quarn {
namespace {

// These are metres per unit, so 25 * mm is 0.025 in the painter's metre coordinates.
constexpr double mm = KZ::metresPerMillimetre;
constexpr double in = KZ::metresPerInch;

const QColor kFrame{Qt::lightGray};
const QColor kTyre = themeColors::button;
const QColor kPlanePoint = themeColors::highlight;
const QColor kRigOutline{0x60, 0x60, 0x60};

// Dropping y projects a bike point onto the side plane.
QPointF xz(const XYZ::vector3& p) {
    return {p.x, p.z};
}

// The point at f of the way from a to b.
QPointF along(const QPointF& a, const QPointF& b, double f) {
    return a + f * (b - a);
}

// The direction from a to b with the given length (not finite when a == b).
QPointF towards(const QPointF& a, const QPointF& b, double length) {
    // For example, a = (0, 0), b = (3, 4) and length 10 give (6, 8). When a == b, the division by
    // zero yields non-finite values, which the stroke helpers then skip.
    const QPointF d = b - a;
    return d * (length / std::hypot(d.x(), d.y()));
}

// A quarter turn.
QPointF turned(const QPointF& v) {
    // (1, 0) becomes (0, 1). The fork and chain stay use this to offset their edges sideways from
    // the tube's axis.
    return {-v.y(), v.x()};
}

bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool allFinite(std::initializer_list<QPointF> points) {
    for (const QPointF& p : points) {
        if (!finite(p)) return false;
    }
    return true;
}

QPen pen(const QColor& colour, double width, Qt::PenCapStyle cap) {
    return QPen(colour, width, Qt::SolidLine, cap, Qt::BevelJoin);
}

// A part that was not derived is marked by a circle whose centre is XYZ::invalidPoint.
XYZ::circle invalidCircle() {
    XYZ::circle c;
    c.setCenter(XYZ::invalidPoint);
    return c;
}

XYZ::circle withRadius(XYZ::circle c, double radius) {
    c.setRadius(radius);
    return c;
}

// The captured points are copied into a set and moved by toBike, so the traces share the wheels'
// coordinates.
XYZ::pointSet inBikeCoordinates(const BikePoints::PointList& points, const XYZ::rigidTransform& toBike) {
    XYZ::pointSet set(points);
    set.transform(toBike);
    return set;
}

// Every painter call below goes through these helpers, which draw nothing when a
// coordinate or size is not finite.
void strokeLine(QPainter& painter, const QPen& pen, std::initializer_list<QPointF> points) {
    if (!allFinite(points)) return;
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF(QVector<QPointF>(points)));
    painter.restore();
}

void drawRing(QPainter& painter, const QPen& pen, const QBrush& fill, const QPointF& centre, double radius) {
    if (!finite(centre) || !std::isfinite(radius)) return;
    painter.save();
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void drawShape(QPainter& painter, const QPen& pen, const QBrush& fill, std::initializer_list<QPointF> corners) {
    if (!allFinite(corners)) return;
    painter.save();
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawPolygon(QPolygonF(QVector<QPointF>(corners)));
    painter.restore();
}

// A rig part in inches: a rectangle centred at (x, z), corners rounded by 0.1 in.
void rigBox(QPainter& painter, const QPen& pen, const QBrush& fill, double x, double z, double width, double height) {
    painter.save();
    painter.setPen(pen);
    painter.setBrush(fill);
    // The corner radius is 0.1 in, converted to metres like every rig size.
    painter.drawRoundedRect(QRectF(x - width / 2, z - height / 2, width, height), 0.1 * in, 0.1 * in);
    painter.restore();
}

}  // namespace

// Every point starts invalid, so nothing is drawn for it until updateGeometry fills it in.
KroGridBikeDrawing::KroGridBikeDrawing(ActivityKroData* record, QWidget* parent)
    : KroGridDrawing(parent),
      record(record),
      steererPoint(XYZ::invalidPoint),
      seatPoint(XYZ::invalidPoint),
      framePoint(XYZ::invalidPoint),
      saddleCentre(XYZ::invalidPoint),
      headTubeBottom(XYZ::invalidPoint) {}

// Only the pointer changes; the geometry is derived again at the next beginPicture.
void KroGridBikeDrawing::setKroData(ActivityKroData* newRecord) {
    record = newRecord;
}

void KroGridBikeDrawing::updateGeometry() {
    // A null record, or a record without derived geometry, resets every point, circle and trace,
    // so stale parts from a previous record are not drawn.
    const BikeGeometry* geometry = record != nullptr ? bikeGeometryOf(*record) : nullptr;
    if (geometry == nullptr) {
        // Nothing derived: nothing of a bike to show.
        steererPoint = seatPoint = framePoint = saddleCentre = headTubeBottom = XYZ::invalidPoint;
        frontHub = rearHub = frontRim = rearRim = bottomBracket = handlebar = headTubeTop = invalidCircle();
        for (XYZ::pointSet* trace : {&saddleTrace, &rightGripTrace, &leftGripTrace, &rightPadTrace, &leftPadTrace}) {
            trace->clear();
        }
        return;
    }
    steererPoint = geometry->steererPoint();
    seatPoint = geometry->seatPoint();
    framePoint = geometry->framePoint();
    saddleCentre = geometry->saddleCenter();
    headTubeBottom = geometry->headTubeBottom();
    // Hubs are 25 mm circles on the wheel centres. The front rim reuses the front hub's centre
    // with BikeGeometry::wheelRadius.
    frontHub = withRadius(geometry->frontWheel(), 25 * mm);
    rearHub = withRadius(geometry->rearWheel(), 25 * mm);
    frontRim = withRadius(frontHub, BikeGeometry::wheelRadius);
    // The rear rim is drawn with the front rim's size: no front wheel, no rear rim.
    rearRim = withRadius(geometry->rearWheel(), frontRim.isValid() ? frontRim.radius() : KZ::unsetValue);
    bottomBracket = withRadius(geometry->bottomBracket(), 25 * mm);
    handlebar = withRadius(geometry->handlebar(), 10 * mm);
    headTubeTop = withRadius(geometry->headTubeTop(), 20 * mm);

    const BikePoints& points = record->bikePoints;
    const XYZ::rigidTransform& toBike = geometry->toBike();
    // Each list becomes a polyline of the drawing; the left grip and pad traces are stored but not
    // drawn.
    saddleTrace = inBikeCoordinates(points.list(BikePoints::saddle), toBike);
    rightGripTrace = inBikeCoordinates(points.list(BikePoints::gripContour1), toBike);
    leftGripTrace = inBikeCoordinates(points.list(BikePoints::gripContour2), toBike);
    rightPadTrace = inBikeCoordinates(points.list(BikePoints::aeroPadContour1), toBike);
    leftPadTrace = inBikeCoordinates(points.list(BikePoints::aeroPadContour2), toBike);
}

void KroGridBikeDrawing::draw() {
    drawLiveOr([this] {
        // Fit bikes get the rig instead of frame tubes and wheels.
        const bool fitBike = record != nullptr && record->bikeFrame() != nullptr && record->bikeFrame()->isFitBike();
        if (fitBike) {
            drawFitBike();
        } else {
            drawBike();
        }
    });
}

// viewExtent and gridStep are set before drawGrid runs. The window's integers truncate: left =
// int(-1.25) = -1 and side = int(2.5) = 2, giving a square from -1 m to 1 m. After scale(1, -1)
// makes z grow upwards, the translate puts the bike's origin 0.3 m below the square's centre and
// originShiftX metres to its right.
void KroGridBikeDrawing::beginPicture(double originShiftX) {
    viewExtent = 2.5;
    gridStep = 0.1;
    drawBackground();
    drawGrid();
    drawStatusText();
    updateGeometry();

    // The bike is shown in a 2 m square in front of the 2.5 m grid.
    const int left = static_cast<int>(-viewExtent / 2);
    const int side = static_cast<int>(viewExtent);
    painter.setViewport(squareViewport());
    painter.setWindow(left, left, side, side);
    painter.scale(1, -1);
    painter.translate(originShiftX, -0.3);
}

// Paint order sets the layering: the down, head and seat tubes lie under the wheels, the fork and
// stays lie over them, and the top tube and frame plane go on top of the traces.
void KroGridBikeDrawing::drawBike() {
    painter.save();
    beginPicture(0.0);

    const QPointF bb = xz(bottomBracket.center());
    const QPointF htTop = xz(headTubeTop.center());
    const QPointF htBottom = xz(headTubeBottom);
    const QPointF saddle = xz(saddleCentre);
    const QPointF frontCentre = xz(frontHub.center());
    const QPointF rearCentre = xz(rearHub.center());
    const QPointF bar = xz(handlebar.center());
    const bool haveBB = bottomBracket.isValid();
    const bool haveHeadTube = headTubeTop.isValid() && headTubeBottom.isValid();
    const bool haveSaddle = saddleCentre.isValid();

    if (haveBB && haveHeadTube) {  // down tube
        // The down tube runs from a third of the way up the head tube to the bottom bracket, as
        // wide as the bracket circle's 50 mm diameter.
        strokeLine(painter, pen(kFrame, 2 * bottomBracket.radius(), Qt::FlatCap), {along(htBottom, htTop, 0.33), bb});
    }
    if (haveHeadTube) {
        strokeLine(painter, pen(kFrame, 2 * headTubeTop.radius(), Qt::FlatCap), {htTop, htBottom});
    }
    if (haveBB && haveSaddle) {  // seat tube
        strokeLine(painter, pen(kFrame, 30 * mm, Qt::FlatCap), {saddle, bb});
    }
    drawWheel(frontRim);
    drawHub(frontHub);
    if (frontHub.isValid() && haveHeadTube) {  // fork
        // The fork is a quadrilateral as wide as the head tube at its top and 10 mm wide at the
        // axle. Subtracting d moves its top edge 2 mm below the head tube's bottom.
        const QPointF d = towards(htBottom, htTop, 2 * mm);
        const QPointF wide = turned(towards(htBottom, htTop, headTubeTop.radius()));
        const QPointF narrow = turned(towards(htBottom, htTop, 5 * mm));
        drawShape(painter, pen(kFrame, 2 * mm, Qt::FlatCap), kFrame,
                  {htBottom + wide - d, htBottom - wide - d, frontCentre - narrow, frontCentre + narrow});
    }
    drawWheel(rearRim);
    drawHub(rearHub);
    if (haveBB && rearHub.isValid()) {  // chain stay
        // The stay tapers from the bracket circle's 50 mm diameter at the bracket to 20 mm at the
        // rear axle.
        const QPointF wide = turned(towards(rearCentre, bb, bottomBracket.radius()));
        const QPointF narrow = turned(towards(rearCentre, bb, 10 * mm));
        drawShape(painter, pen(kFrame, 1 * mm, Qt::RoundCap), kFrame,
                  {bb + wide, bb - wide, rearCentre - narrow, rearCentre + narrow});
    }
    if (rearHub.isValid() && haveBB && haveSaddle) {  // seat stay
        strokeLine(painter, pen(kFrame, 15 * mm, Qt::RoundCap), {along(saddle, bb, 0.33), rearCentre});
    }
    if (haveBB) {  // bottom-bracket shell
        // A 12 mm pen on a 19 mm radius puts the ring's outer edge at 25 mm, the bracket circle's
        // size.
        drawRing(painter, pen(kFrame, 12 * mm, Qt::RoundCap), innerColour, bb, bottomBracket.radius() - 6 * mm);
    }
    if (haveHeadTube && handlebar.isValid() && steererPoint.isValid()) {
        // The steerer reaches 40 % of the head tube's length above its top. The stem starts 25 %
        // above it, extends back a quarter of its own length behind that base, and is 20 mm wider
        // than the handlebar circle, which makes it 40 mm.
        const QPointF steererTop = htTop + 0.4 * (htTop - htBottom);
        strokeLine(painter, pen(kFrame, 2 * headTubeTop.radius() - 5 * mm, Qt::FlatCap), {steererTop, htBottom});
        const QPointF stemBase = htTop + 0.25 * (htTop - htBottom);
        strokeLine(painter, pen(kFrame, 2 * handlebar.radius() + 20 * mm, Qt::FlatCap),
                   {stemBase - 0.25 * (bar - stemBase), bar});
    }
    drawHandlebarRing();
    drawTrace(saddleTrace);
    drawTrace(rightGripTrace);
    drawTrace(rightPadTrace);
    // The top tube joins a third of the way down from saddle to bracket with 66 % of the way up
    // the head tube.
    if (haveBB && haveSaddle && haveHeadTube) {  // top tube
        strokeLine(painter, pen(kFrame, 30 * mm, Qt::FlatCap), {along(saddle, bb, 0.33), along(htBottom, htTop, 0.66)});
    }
    drawFramePlane();
    painter.restore();
}

// Qt measures angles in sixteenths of a degree, so the 20 pies of 18 * 16 each draw 20 spokes
// round the full circle. The white band at r - 10 mm and the tyre band at r + 10 mm each use a 20
// mm pen, so they meet at r.
void KroGridBikeDrawing::drawWheel(const XYZ::circle& rim) {
    if (!rim.isValid()) return;
    const QPointF centre = xz(rim.center());
    const double r = rim.radius();
    if (!finite(centre) || !std::isfinite(r)) return;
    painter.save();
    painter.setPen(pen(Qt::white, 2 * mm, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF bounds(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    for (int spoke = 0; spoke < 20; ++spoke) painter.drawPie(bounds, spoke * 18 * 16, 18 * 16);
    painter.restore();
    drawRing(painter, pen(Qt::white, 20 * mm, Qt::RoundCap), Qt::NoBrush, centre, r - 10 * mm);
    drawRing(painter, pen(kTyre, 20 * mm, Qt::RoundCap), Qt::NoBrush, centre, r + 10 * mm);
}

void KroGridBikeDrawing::drawHub(const XYZ::circle& hub) {
    // A hub is a filled disc with a 5 mm outline.
    if (!hub.isValid()) return;
    drawRing(painter, pen(kFrame, 5 * mm, Qt::RoundCap), kFrame, xz(hub.center()), hub.radius());
}

void KroGridBikeDrawing::drawHandlebarRing() {
    if (!handlebar.isValid()) return;
    // A 10 mm pen on radius r + 5 mm spans from r to r + 10 mm outside the handlebar circle.
    drawRing(painter, pen(kFrame, 10 * mm, Qt::RoundCap), innerColour, xz(handlebar.center()),
             handlebar.radius() + 5 * mm);
}

// Consecutive points are joined one segment at a time, so a trace of fewer than two points draws
// nothing, and a non-finite point drops only the segments that touch it.
void KroGridBikeDrawing::drawTrace(const XYZ::pointSet& trace) {
    const QPen tracePen = pen(themeColors::accent, 6 * mm, Qt::RoundCap);
    for (std::size_t i = 1; i < trace.size(); ++i) strokeLine(painter, tracePen, {xz(trace[i - 1]), xz(trace[i])});
}

// The three frame-plane points become a filled triangle with a 30 mm dot at each corner.
void KroGridBikeDrawing::drawFramePlane() {
    // Only while nothing but the three frame-plane points has been captured.
    const bool moreCaptured = (bottomBracket.isValid() && headTubeBottom.isValid() && headTubeTop.isValid()) ||
                              rearHub.isValid() || saddleCentre.isValid() || frontHub.isValid() || rearRim.isValid();
    if (moreCaptured || !steererPoint.isValid()) return;
    const QPointF corners[] = {xz(steererPoint), xz(seatPoint), xz(framePoint)};
    drawShape(painter, Qt::NoPen, themeColors::accent, {corners[0], corners[1], corners[2]});
    for (const QPointF& corner : corners) drawRing(painter, Qt::NoPen, kPlanePoint, corner, 30 * mm);
}

// The origin shifts 0.2 m to make room for the rig. The traces and handlebar ring are drawn after
// the rig, so they lie over it.
void KroGridBikeDrawing::drawFitBike() {
    painter.save();
    beginPicture(0.2);
    drawRig();
    drawTrace(saddleTrace);
    drawHandlebarRing();
    drawTrace(rightGripTrace);
    drawTrace(rightPadTrace);
    painter.restore();
}

void KroGridBikeDrawing::drawRig() {
    // Column positions and heights come from fitRigColumns, fed the saddle trace and the head
    // tube's top centre.
    const FitRigColumns columns = fitRigColumns(saddleTrace, headTubeTop.center());
    const QPen none(Qt::NoPen);
    const QPen outline = pen(kRigOutline, 5 * mm, Qt::FlatCap);
    const QBrush black(Qt::black);
    const QColor darkGrey(Qt::darkGray);
    const QColor darkBlue(Qt::darkBlue);

    // Base: two rails with a strip between them, and the ring behind the seat column.
    rigBox(painter, none, kFrame, 0, -9.644 * in, 33 * in, 1.5 * in);
    rigBox(painter, none, kFrame, 0, -1.644 * in, 33 * in, 1.5 * in);
    rigBox(painter, none, darkGrey, 0, -8.094 * in, 33 * in, 0.628 * in);
    // A 50 mm pen on radius 10.05 in minus 25 mm puts the ring's outer edge at exactly 10.05 in.
    drawRing(painter, pen(kRigOutline, 50 * mm, Qt::FlatCap), Qt::NoBrush, {-27.674 * in, 0.574 * in},
             10.05 * in - 25 * mm);

    // The seat column's post stands 3.005 in behind its x and the handlebar column's 7.5 in ahead
    // of it; only the handlebar column gets a riser.
    const struct {
        double x;       // the column's horizontal position
        double postX;   // where its post stands
        double height;  // the column's height
        bool handlebarSide;
    } rigColumns[] = {{columns.seatX, columns.seatX - 3.005 * in, columns.seatHeight, false},
                      {columns.handlebarX, columns.handlebarX + 7.5 * in, columns.handlebarHeight, true}};
    for (const auto& column : rigColumns) {
        // Feet below the column, reaching from 0.394 in to 10.994 in below the origin.
        const double footZ = -(0.394 + 10.994) / 2 * in;
        // The two feet are centred 2.38 in behind and 1.12 in ahead of the column's x, 3.5 in
        // apart.
        rigBox(painter, none, darkBlue, column.x - 3.38 * in + 1 * in, footZ, 2 * in, 10.6 * in);
        rigBox(painter, none, darkBlue, column.x - 3.38 * in + 3.5 * in + 1 * in, footZ, 2 * in, 10.6 * in);
        // The housing the column rises from.
        rigBox(painter, none, darkBlue, column.postX, -0.394 * in + 1 * in, 7.625 * in, 2 * in);
        // The post between its two guide tubes.
        rigBox(painter, none, darkGrey, column.postX, column.height, 0.5 * in, 14.75 * in);
        // The guide tubes stand 3.05 in either side of the post, with the same height and centre
        // as the post.
        rigBox(painter, none, kFrame, column.postX - 3.05 * in, column.height, 1.125 * in, 14.75 * in);
        rigBox(painter, none, kFrame, column.postX + 3.05 * in, column.height, 1.125 * in, 14.75 * in);
        // Clamp plates at both ends and the head block above the upper one.
        const double plateHeight = 1 * in - 5 * mm;
        const double upperPlate = column.height + 7.375 * in;
        // The plates sit at column.height ± 7.375 in, the ends of the 14.75 in post. The 5 mm
        // outline adds 2.5 mm on each side, so a plate's outer height comes to exactly 1 in.
        rigBox(painter, outline, black, column.postX, column.height - 7.375 * in, 7.625 * in, plateHeight);
        rigBox(painter, outline, black, column.postX, upperPlate, 7.625 * in, plateHeight);
        const double blockHeight = 1.6 * in - 5 * mm;
        // The head block sits 10 mm above the upper plate's top.
        const double blockZ = upperPlate + plateHeight / 2 + 10 * mm + blockHeight / 2;
        rigBox(painter, outline, black, column.postX, blockZ, 7.625 * in, blockHeight);
        if (column.handlebarSide) {
            // A riser tilted forwards carrying the handlebar plate.
            const double riserBase = blockZ + blockHeight / 2;
            // The riser is drawn in a frame whose origin is the head block's top, turned 18
            // degrees. Save and restore keep that turn off the boxes of the next column.
            painter.save();
            painter.translate(column.postX, riserBase);
            painter.rotate(-18);
            rigBox(painter, outline, black, 0, 3.653 / 2 * in, 1.4 * in, 3.653 * in);
            rigBox(painter, outline, black, 0, (3.653 + 0.661 / 2) * in, 5.75 * in, 0.661 * in);
            painter.restore();
        }
    }
}

}  // namespace quarn
