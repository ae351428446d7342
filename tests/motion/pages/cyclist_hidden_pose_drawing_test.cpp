/*
 * Paints a CyclistHiddenPoseDrawing into a 400 px square and checks single pixels at places mapped
 * from tracker metres. A 0.17 m crank circle on the default pose's foot must put a blue centre dot
 * over that marker, with white cross-hairs on both axes through the origin. A circle centred on
 * XYZ::invalidPoint must remove both the spindle dot and the centre dot.
 */
#include "motion/pages/cyclist_hidden_pose_drawing.h"

#include "core/records/capture_flag.h"
#include "motion/motion_frame.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QImage>

namespace quarn {
namespace {

constexpr int side = 400;  // pixels; 2 m across

// x is mirrored and y points down, at 200 px per metre from the centre: (0.9, 0) lands at (20,
// 200) and (0, -0.9) at (200, 20).
QPoint pixelOf(double x, double y) {
    return {static_cast<int>(side / 2 - x * side / 2), static_cast<int>(side / 2 + y * side / 2)};
}

QImage paint(CyclistHiddenPoseDrawing& drawing) {
    drawing.resize(side, side);
    return drawing.grab().toImage();
}

class CyclistHiddenPoseDrawingTest : public test::IsolatedTest {
protected:
    CaptureFlag captureFlag;
};

TEST_F(CyclistHiddenPoseDrawingTest, DrawsTheCrankOverTheFigureAndCrossHairsThroughTheOrigin) {
    CyclistHiddenPoseDrawing drawing(captureFlag);
    const XYZ::vector3 foot = CyclistPoseDrawing::defaultPose().samples[marker::foot].position;
    drawing.setLiveCrankCircle(XYZ::circle(foot, XYZ::zAxis, 0.17));
    drawing.setLiveSpindlePoint(foot.x + 0.17, foot.y);
    const QImage image = paint(drawing);
    EXPECT_EQ(QColor(image.pixel(pixelOf(foot.x, foot.y))), QColor(Qt::blue));  // the centre dot hides the marker
    EXPECT_EQ(QColor(image.pixel(pixelOf(0.0, -0.9))), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(pixelOf(0.9, 0.0))), QColor(Qt::white));
}

TEST_F(CyclistHiddenPoseDrawingTest, ACircleThatIsNotValidHidesTheCrank) {
    CyclistHiddenPoseDrawing drawing(captureFlag);
    const XYZ::vector3 foot = CyclistPoseDrawing::defaultPose().samples[marker::foot].position;
    drawing.setLiveCrankCircle(XYZ::circle(foot, XYZ::zAxis, 0.17));
    drawing.setLiveSpindlePoint(foot.x + 0.17, foot.y);
    ASSERT_EQ(QColor(paint(drawing).pixel(pixelOf(foot.x + 0.17, foot.y))), QColor(Qt::blue));
    // Only the circle is replaced and the spindle point set above stays, so the missing spindle
    // dot follows from the circle alone.
    drawing.setLiveCrankCircle(XYZ::circle(XYZ::invalidPoint, XYZ::zAxis, 0.17));
    const QImage image = paint(drawing);
    EXPECT_NE(QColor(image.pixel(pixelOf(foot.x + 0.17, foot.y))), QColor(Qt::blue));  // no spindle dot
    EXPECT_NE(QColor(image.pixel(pixelOf(foot.x, foot.y))), QColor(Qt::blue));
}

}  // namespace
}  // namespace quarn
