#pragma once
// The stick figure of the hidden live-pose window: the figure first, then the
// live crank (spindle, crank circle and the arm between them) and cross hairs
// through the tracker's origin on top.

#include "motion/pages/cyclist_pose_drawing.h"

#include <QPointF>

namespace quarn {

class CyclistHiddenPoseDrawing : public CyclistPoseDrawing {
    Q_OBJECT

public:
    explicit CyclistHiddenPoseDrawing(const CaptureFlag& captureFlag, QWidget* parent = nullptr);

    // Metres in the tracker's x-y plane. No repaint.
    void setLiveSpindlePoint(double x, double y);
    // Tracker coordinates; the first semi-axis's length is the radius. A circle
    // that is not valid hides the crank. No repaint.
    void setLiveCrankCircle(XYZ::circle circle);

    QPointF liveSpindlePoint() const { return liveSpindle_; }
    const XYZ::circle& liveCrankCircle() const { return liveCrankCircle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCrossHairs(QPainter& painter) const;

    QPointF liveSpindle_{0.0, 0.175};
    XYZ::circle liveCrankCircle_{XYZ::origin, XYZ::zAxis, 0.175};
};

}  // namespace quarn
