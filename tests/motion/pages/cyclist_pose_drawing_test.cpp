/*
 * Paints CyclistPoseDrawing into widgets of several sizes and reads pixels at places from the
 * fixture's metre-to-pixel mapping. SetUp raises the capture flag, so markers take capture colours
 * unless a test lowers it. The tests cover where seen and unseen markers go and their colours, and
 * which spindle values let the crank and its log lines appear. On a shown window, the last test
 * checks that repainting a series of frames leaves the screen equal to a freshly painted drawing.
 */
#include "motion/pages/cyclist_pose_drawing.h"

#include "core/app/theme_colors.h"
#include "core/records/capture_flag.h"
#include "foundation/constants.h"
#include "motion/motion_frame.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <iterator>

namespace quarn {
namespace {

class CyclistPoseDrawingTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // The address of liveCapture is the token the flag is raised with; the grey-marker test
        // lowers it with the same address.
        captureFlag.raise(&liveCapture);
    }

    // Where a tracker point (metres) lands in a widget of the given size: the
    // largest centred square, 2 m across, x mirrored, y downwards.
    static QPoint pixelOf(double x, double y, const QSize& size) {
        // For 300 x 200, s = 200 and the left margin is 50, so (0, 0) lands at (150, 100); integer
        // division floors an odd margin.
        const int s = std::min(size.width(), size.height());
        return {static_cast<int>((size.width() - s) / 2 + s / 2.0 - x * s / 2.0),
                static_cast<int>((size.height() - s) / 2 + s / 2.0 + y * s / 2.0)};
    }

    static QImage paint(CyclistPoseDrawing& drawing, const QSize& size) {
        drawing.resize(size);
        return drawing.grab().toImage();
    }

    // Eight seen markers spread apart in the tracker plane.
    static MarkerFrame seenFrame() {
        MarkerFrame frame;
        for (int m = 0; m < harnessMarkerCount; ++m) {
            MarkerSample& sample = frame.samples[static_cast<std::size_t>(m)];
            sample.state = 's';
            sample.index = static_cast<std::uint16_t>(m);
            // x runs from -0.6 to 0.59 in 0.17 m steps and y alternates +-0.5, so the eight
            // markers fall on separate pixels of a 200 px square; z is 0.3 for all.
            sample.position = {-0.6 + 0.17 * m, m % 2 == 0 ? 0.5 : -0.5, 0.3};
        }
        return frame;
    }

    const int liveCapture = 0;
    CaptureFlag captureFlag;
};

TEST_F(CyclistPoseDrawingTest, DrawsSeenMarkersLessTheOriginInACentredSquare) {
    // The origin's z of 5.0 is far from 0.3, so the z check below shows the origin moves only x
    // and y.
    const XYZ::vector3 origin{0.1, -0.2, 5.0};
    // With a square, a wider and a taller widget, the drawing square is centred along x for 300 x
    // 200 and along y for 200 x 260.
    for (const QSize size : {QSize(200, 200), QSize(300, 200), QSize(200, 260)}) {
        CyclistPoseDrawing drawing(captureFlag);
        const MarkerFrame frame = seenFrame();
        drawing.setFrame('R', origin, frame);
        const QImage image = paint(drawing, size);
        for (const MarkerSample& sample : frame.samples) {
            const QPoint at = pixelOf(sample.position.x - origin.x, sample.position.y - origin.y, size);
            EXPECT_EQ(image.pixelColor(at), themeColors::accent)
                << size.width() << "x" << size.height() << " marker " << sample.index;
        }
        // z is kept as measured; only x and y move with the origin.
        EXPECT_DOUBLE_EQ(drawing.markers().samples[0].position.z, 0.3);
        EXPECT_EQ(drawing.side(), 'R');
        // The dark panel fills the whole widget, also outside the square.
        const QColor edge = image.pixelColor(size.width() / 2, 10);
        const QColor side = image.pixelColor(10, size.height() / 2);
        for (const QColor& c : {edge, side}) {
            EXPECT_EQ(c.alpha(), 255);
            EXPECT_LT(c.lightness(), 200);
        }
    }
}

TEST_F(CyclistPoseDrawingTest, AMarkerNotSeenIsDrawnInRedAtItsDefaultPlace) {
    CyclistPoseDrawing drawing(captureFlag);
    MarkerFrame frame = seenFrame();
    MarkerSample& knee = frame.samples[marker::knee];
    // 'w' marks the knee as not seen. Below, neither this stored position nor its shift by the
    // origin, (0.6, 0.6), may be painted red; only the default place is.
    knee.state = 'w';
    knee.position = {0.7, 0.7, 0.0};
    drawing.setFrame('?', {0.1, 0.1, 0.0}, frame);
    EXPECT_EQ(drawing.side(), 'L');

    const QSize size(200, 200);
    const QImage image = paint(drawing, size);
    const XYZ::vector3 place = CyclistPoseDrawing::defaultPose().samples[marker::knee].position;
    EXPECT_EQ(image.pixelColor(pixelOf(place.x, place.y, size)), QColor(Qt::darkRed));
    EXPECT_NE(image.pixelColor(pixelOf(0.6, 0.6, size)), QColor(Qt::darkRed));
    EXPECT_NE(image.pixelColor(pixelOf(0.7, 0.7, size)), QColor(Qt::darkRed));
}

TEST_F(CyclistPoseDrawingTest, MarkersAreLightGreyOutsideACapture) {
    captureFlag.lower(&liveCapture);
    CyclistPoseDrawing drawing(captureFlag);
    drawing.setFrame('L', XYZ::origin, seenFrame());
    const QSize size(200, 200);
    const QImage image = paint(drawing, size);
    const XYZ::vector3 p = seenFrame().samples[marker::hip].position;
    EXPECT_EQ(image.pixelColor(pixelOf(p.x, p.y, size)), QColor(Qt::lightGray));
}

TEST_F(CyclistPoseDrawingTest, DrawsTheCrankOnlyForAFiniteSpindle) {
    struct Case {
        XYZ::vector3 spindle;
        bool drawn;
    };
    // Only the first spindle is finite; an unset y or an infinite z must hide both the blue centre
    // dot and the two log lines.
    const Case cases[] = {
        {{0.0, 0.5, 0.0}, true},
        {{0.0, KZ::unsetValue, 0.0}, false},
        {{0.0, 0.5, std::numeric_limits<double>::infinity()}, false},
    };
    const QSize size(200, 200);
    const XYZ::vector3 centre{-0.5, 0.3, 0.0};
    for (const Case& c : cases) {
        CyclistPoseDrawing drawing(captureFlag);
        drawing.showDefaultPose('L');
        drawing.setCrankCircle(XYZ::circle(centre, XYZ::zAxis, 0.17));
        drawing.setSpindlePoint(c.spindle.x, c.spindle.y, c.spindle.z);
        // Created just before paint, so the checked log lines are the ones written while this
        // drawing paints.
        test::LogCapture log;
        const QImage image = paint(drawing, size);
        const bool blueCentre = image.pixelColor(pixelOf(centre.x, centre.y, size)) == QColor(Qt::blue);
        EXPECT_EQ(blueCentre, c.drawn) << c.spindle.y;
        EXPECT_EQ(log.contains("Pedal spindle Circle center: -0.5, 0.3, 0"), c.drawn);
        EXPECT_EQ(log.contains("Pedal spindle Circle radius: 0.17"), c.drawn);
    }
}

// A capture repaints only where the figure was and is now: nothing of an
// earlier frame (nor of its crank) stays behind on the screen.
TEST_F(CyclistPoseDrawingTest, EachNewFrameOnScreenShowsWhatANewDrawingWouldShow) {
    struct Picture {
        XYZ::vector3 shift;
        bool crank;
    };
    const Picture pictures[] = {
        {{0.0, 0.0, 0.0}, true}, {{0.2, -0.1, 0.0}, true}, {{-0.3, 0.25, 0.0}, false}, {{0.05, 0.0, 0.0}, true}};
    // Moves the crank centre, the spindle and every marker by one offset. A picture without a
    // crank keeps the circle but sets the spindle's y to KZ::unsetValue, which the previous test
    // showed hides the crank.
    const auto draw = [](CyclistPoseDrawing& drawing, const Picture& p) {
        const XYZ::vector3 centre = XYZ::vector3(-0.4, 0.3, 0.0) + p.shift;
        drawing.setCrankCircle(XYZ::circle(centre, XYZ::zAxis, 0.17));
        const XYZ::vector3 spindle = centre + XYZ::vector3(0.17, 0.0, 0.0);
        drawing.setSpindlePoint(spindle.x, p.crank ? spindle.y : KZ::unsetValue, spindle.z);
        MarkerFrame frame = seenFrame();
        for (MarkerSample& sample : frame.samples) sample.position = sample.position + p.shift;
        drawing.setFrame('L', XYZ::origin, frame);
    };
    CyclistPoseDrawing shown(captureFlag);
    shown.resize(260, 220);
    shown.show();
    // Waiting for exposure lets grabWindow read real screen pixels, where anything left from an
    // earlier frame would show.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        draw(shown, pictures[i]);
        QCoreApplication::processEvents();
        const QImage onScreen = shown.screen()->grabWindow(shown.winId()).toImage();

        // A new drawing of the same size, painted once, gives the reference with nothing drawn
        // before it.
        CyclistPoseDrawing fresh(captureFlag);
        fresh.resize(shown.size());
        draw(fresh, pictures[i]);
        const QImage expected = fresh.grab().toImage();
        ASSERT_EQ(onScreen.size(), expected.size());
        // Both images are converted to RGB32, so a format or alpha difference between the screen
        // grab and grab() does not fail the comparison.
        EXPECT_TRUE(onScreen.convertToFormat(QImage::Format_RGB32) == expected.convertToFormat(QImage::Format_RGB32))
            << "picture " << i;
    }
}

}  // namespace
}  // namespace quarn
