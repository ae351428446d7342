/*
 * Paints the hidden live-pose window's figure in the base drawing's order, then overlays the live
 * crank and white cross hairs on top. The two setters only store values, so a caller must request
 * the repaint itself.
 */
#include "motion/pages/cyclist_hidden_pose_drawing.h"

#include <QPainter>

#include <utility>

namespace quarn {

CyclistHiddenPoseDrawing::CyclistHiddenPoseDrawing(const CaptureFlag& captureFlag, QWidget* parent)
    : CyclistPoseDrawing(captureFlag, parent) {}

void CyclistHiddenPoseDrawing::setLiveSpindlePoint(double x, double y) {
    liveSpindle_ = {x, y};
}

void CyclistHiddenPoseDrawing::setLiveCrankCircle(XYZ::circle circle) {
    liveCrankCircle_ = std::move(circle);
}

void CyclistHiddenPoseDrawing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    setUpCoordinates(painter);
    paintBody(painter);
    paintMarkers(painter);
    const XYZ::vector3& centre = liveCrankCircle_.center();
    const double radius = liveCrankCircle_.radius();
    // The crank is skipped unless the circle is valid and the radius and both spindle coordinates
    // are finite, so an unusable value shows the figure and cross hairs alone.
    if (liveCrankCircle_.isValid() && XYZ::isFinite(radius) && XYZ::isFinite(liveSpindle_.x()) &&
        XYZ::isFinite(liveSpindle_.y()))
        paintCrank(painter, liveSpindle_, {centre.x, centre.y}, radius);
    paintCrossHairs(painter);
    painter.restore();
}

void CyclistHiddenPoseDrawing::paintCrossHairs(QPainter& painter) const {
    painter.setPen(QPen(QBrush(Qt::white), lineWidth / 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Each arm runs from -2 m to 2 m, twice the painted square's 2 m width, so the cross hairs
    // reach past the square's edges.
    painter.drawLine(drawn(0.0, -2.0), drawn(0.0, 2.0));
    painter.drawLine(drawn(-2.0, 0.0), drawn(2.0, 0.0));
}

}  // namespace quarn
