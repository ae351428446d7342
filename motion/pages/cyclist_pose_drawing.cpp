/*
 * Keeps the marker frame, spindle and crank circle it is given and paints them as the stick figure
 * in the tracker's x-y plane. setFrame replaces every marker not in state 's' with its default
 * place and repaints only the union of the rect painted last time and the rect the new figure
 * covers; paintEvent stores figureRect() after each paint for that purpose. setSpindlePoint and
 * setCrankCircle only store, so the crank changes on the next paint. The gradient panel is cached
 * per size and pixel ratio, and painting and figureRect share millimetresToPixels, so both agree
 * where every point lands.
 */
#include "motion/pages/cyclist_pose_drawing.h"

#include "core/app/theme_colors.h"
#include "core/records/capture_flag.h"

#include <QDebug>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

// Every marker gets state 'f', so during a capture paintMarkers colours the default markers red; z
// is zero because only x and y are drawn.
MarkerFrame makeDefaultPose() {
    // Metres in the tracker's x-y plane, foot to wrist.
    static constexpr double xy[harnessMarkerCount][2] = {
        {0.0173851, 0.436891},  {-0.139006, 0.396906},   {-0.117411, 0.342895}, {-0.00795854, -0.0243617},
        {-0.384466, -0.190609}, {-0.0278977, -0.593397}, {0.149267, -0.374537}, {0.384429, -0.235831},
    };
    MarkerFrame pose;
    for (int m = 0; m < harnessMarkerCount; ++m) {
        MarkerSample& sample = pose.samples[static_cast<std::size_t>(m)];
        sample.state = 'f';
        sample.position = {xy[m][0], xy[m][1], 0.0};
    }
    return pose;
}

QPen roundPen(const QColor& colour, double width) {
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

// Until the first frame the widget shows the default figure.
CyclistPoseDrawing::CyclistPoseDrawing(const CaptureFlag& captureFlag, QWidget* parent)
    : QWidget(parent), captureFlag_(captureFlag), markers_(defaultPose()) {}

// Built on first use and shared by every drawing; setFrame copies from it for each marker not seen
// in a frame.
const MarkerFrame& CyclistPoseDrawing::defaultPose() {
    static const MarkerFrame pose = makeDefaultPose();
    return pose;
}

void CyclistPoseDrawing::setFrame(char side, const XYZ::vector3& origin, MarkerFrame frame) {
    if (side != '?') side_ = side;
    origin_ = origin;
    for (std::size_t m = 0; m < frame.samples.size(); ++m) {
        const MarkerSample& sample = frame.samples[m];
        // A seen marker is shifted by the origin's x and y only, z kept: origin (0.1, 0.2) and
        // marker (0.5, 0.5) give (0.4, 0.3), so the origin lands at the panel's centre.
        if (sample.state == 's') {
            markers_.samples[m] = sample;
            markers_.samples[m].position.x -= origin.x;
            markers_.samples[m].position.y -= origin.y;
        } else {
            // An unseen marker goes back to its default place rather than keeping the position
            // from an earlier frame.
            markers_.samples[m] = defaultPose().samples[m];
        }
    }
    // A figure never painted (or painted at another size) is painted whole.
    if (paintedFigure_.isEmpty()) {
        update();
    } else {
        // The old rect clears where the figure was and the new one covers where it now goes; every
        // other pixel keeps its content.
        update(paintedFigure_.united(figureRect()));
    }
}

QRect CyclistPoseDrawing::figureRect() const {
    QRectF covered;
    // Grows covered by a square of half-side reach around a point given in metres, converted to
    // the painter's millimetres; a point that is not finite adds nothing.
    const auto cover = [&covered](double x, double y, double reach) {
        const QPointF at = drawn(x, y);
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || !std::isfinite(reach)) return;  // nothing is drawn
        covered = covered.united(QRectF(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach));
    };
    for (const MarkerSample& sample : markers_.samples)
        cover(sample.position.x, sample.position.y, std::max(markerRadius, lineWidth / 2));
    if (spindle_.isValid()) {
        cover(spindle_.x, spindle_.y, std::max(crankDotRadius, lineWidth / 2));
        // The circle's stroke is lineWidth/4 wide, so its outer edge lies half of that,
        // lineWidth/8, beyond the radius: a 0.175 m crank reaches 175 + 3.125 mm from its centre.
        const double radius = crankAxisA_.length() * millimetresPerMetre;
        cover(crankCentre_.x, crankCentre_.y, std::max({crankDotRadius, lineWidth / 2, radius + lineWidth / 8}));
    }
    // Only the widget's part of a figure far off is mapped; antialiasing reaches a pixel further.
    const QTransform toPixels = millimetresToPixels();
    covered &= toPixels.inverted().mapRect(QRectF(rect()));
    // Rounded outward, grown 2 px, clipped to the widget; an empty result makes the next setFrame
    // repaint the whole widget.
    return toPixels.mapRect(covered).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
}

// The default pose holds no 's' markers, so every marker takes its default place, with the origin
// at zero.
void CyclistPoseDrawing::showDefaultPose(char side) {
    setFrame(side, XYZ::origin, defaultPose());
}

void CyclistPoseDrawing::setSpindlePoint(double x, double y, double z) {
    spindle_ = {x, y, z};
}

void CyclistPoseDrawing::setCrankCircle(const XYZ::circle& circle) {
    crankCentre_ = circle.center();
    crankAxisA_ = circle.semiAxisA();
    crankAxisB_ = circle.semiAxisB();
}

void CyclistPoseDrawing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    setUpCoordinates(painter);
    // spindle_ starts as invalidPoint, so the crank appears only after setSpindlePoint; here it
    // goes under the body and markers, unlike the hidden drawing.
    if (spindle_.isValid()) {
        const double radius = crankAxisA_.length();
        qDebug().noquote() << "Pedal spindle Circle center: " + QString::number(crankCentre_.x) + ", " +
                                  QString::number(crankCentre_.y) + ", " + QString::number(crankCentre_.z);
        qDebug().noquote() << "Pedal spindle Circle radius: " + QString::number(radius);
        paintCrank(painter, {spindle_.x, spindle_.y}, {crankCentre_.x, crankCentre_.y}, radius);
    }
    paintBody(painter);
    paintMarkers(painter);
    painter.restore();
    // Stored after painting so the next setFrame knows which pixels the old figure covered.
    paintedFigure_ = figureRect();
}

void CyclistPoseDrawing::paintBackground(QPainter& painter) const {
    // A capture repaints at its frame rate, and filling the gradient costs more
    // than the figure: the panel is drawn once for each size and then copied.
    const qreal ratio = devicePixelRatioF();
    // Rebuilt only when the size in device pixels or the ratio changes: a 400×300 widget at ratio
    // 2 gets an 800×600 image.
    if (background_.size() != size() * ratio || background_.devicePixelRatio() != ratio) {
        background_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        background_.setDevicePixelRatio(ratio);
        background_.fill(Qt::transparent);
        QPainter panel(&background_);
        panel.setRenderHint(QPainter::Antialiasing);
        // Centred with a radius of 1.5 times the longer side, so even the corners lie less than
        // halfway from black to dark grey.
        QRadialGradient gradient(width() / 2, height() / 2, 1.5 * std::max(width(), height()));
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::darkGray);
        panel.setPen(Qt::NoPen);
        panel.setBrush(gradient);
        panel.drawRoundedRect(rect(), 5, 5);
    }
    // Drawn before setUpCoordinates, so the image is placed in plain widget pixels.
    painter.drawImage(QPointF(0, 0), background_);
}

void CyclistPoseDrawing::setUpCoordinates(QPainter& painter) const {
    painter.setWorldTransform(millimetresToPixels());
}

QTransform CyclistPoseDrawing::millimetresToPixels() const {
    // For a 600×400 widget: side 400, scale 0.2 px per mm, centre (300, 200); the negative x scale
    // puts x = 1000 mm at pixel x 100.
    const int side = std::min(width(), height());
    const double scale = side / windowSize;
    const double centreX = (width() - side) / 2 + side / 2.0;
    const double centreY = (height() - side) / 2 + side / 2.0;
    return QTransform(-scale, 0, 0, scale, centreX, centreY);
}

void CyclistPoseDrawing::paintCrank(QPainter& painter, const QPointF& spindle, const QPointF& centre, double radius) {
    painter.setPen(roundPen(Qt::white, lineWidth));
    painter.setBrush(themeColors::grey);
    const QPointF spindleAt = drawn(spindle.x(), spindle.y());
    const QPointF centreAt = drawn(centre.x(), centre.y());
    painter.drawLine(spindleAt, centreAt);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::blue, Qt::SolidPattern));
    painter.drawEllipse(spindleAt, crankDotRadius, crankDotRadius);
    painter.drawEllipse(centreAt, crankDotRadius, crankDotRadius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(Qt::blue, lineWidth / 4));
    // The radius is a length, so it is scaled to millimetres here rather than through drawn().
    painter.drawEllipse(centreAt, radius * millimetresPerMetre, radius * millimetresPerMetre);
}

void CyclistPoseDrawing::paintBody(QPainter& painter) const {
    painter.setPen(roundPen(themeColors::grey, lineWidth));
    painter.setBrush(themeColors::grey);
    // Consecutive markers are joined, so the order of the samples gives the figure's shape; m + 1
    // < size also covers an empty array.
    for (std::size_t m = 0; m + 1 < markers_.samples.size(); ++m) {
        const XYZ::vector3& from = markers_.samples[m].position;
        const XYZ::vector3& to = markers_.samples[m + 1].position;
        painter.drawLine(drawn(from.x, from.y), drawn(to.x, to.y));
    }
}

void CyclistPoseDrawing::paintMarkers(QPainter& painter) const {
    // The flag is read at paint time, so a change in capture state shows only on the next repaint.
    const bool capturing = captureFlag_.isRaised();
    painter.setPen(Qt::NoPen);
    for (const MarkerSample& sample : markers_.samples) {
        QColor colour = Qt::lightGray;
        if (capturing) colour = sample.state == 's' ? themeColors::accent : QColor(Qt::darkRed);
        painter.setBrush(colour);
        painter.drawEllipse(drawn(sample.position.x, sample.position.y), markerRadius, markerRadius);
    }
}

}  // namespace quarn
