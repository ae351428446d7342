/*
 * Renders KroGridBikeDrawing for records holding chosen subsets of a synthetic bike's traced
 * points, then checks pixel colours where parts should land. capture copies the traced lists into
 * a record and derives its geometry. drawn renders an 800-pixel square, and at() maps bike
 * coordinates to pixels using the same origin and shift the drawing uses. The cases cover the
 * plane alone, the whole bike, partial parts, an unbuildable frame, the fit rig, swapping records
 * and live capture.
 */
#include "core/app/theme_colors.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/bike_geometry.h"
#include "digitizing/pages/kro_grid_bike_drawing.h"
#include "tests/digitizing/pages/drawing_pixels.h"
#include "tests/digitizing/synthetic_bike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace quarn::test {
namespace {

using vector3 = XYZ::vector3;
using List = BikePoints::List;

constexpr int kSide = 800;  // pixels; the bike's 2 m square fills the drawing, 400 pixels a metre

const QColor kTyre = themeColors::button;
const QColor kPlanePoint = themeColors::highlight;
const QColor kFrame{Qt::lightGray};
constexpr int kExact = 1;  // a tolerance that no grey of the grid meets for a coloured part

// The three point lists that fix the bike plane. With only these, the drawing shows the frame
// triangle.
const std::initializer_list<List> kPlane = {BikePoints::steerer, BikePoints::seatPoint, BikePoints::framePoint};

class BikeDrawingTest : public ::testing::Test {
protected:
    // Installed once for the suite, because bikeGeometryOf(record) needs the maker to return a
    // geometry.
    static void SetUpTestSuite() { installBikeGeometryMaker(); }

    // Gives the record the traced lists of `parts`.
    void capture(ActivityKroData& into, std::initializer_list<std::initializer_list<List>> parts) {
        for (const auto& group : parts) {
            // Lists not named keep what the record already held, which is empty for a fresh
            // record.
            for (List list : group) into.bikePoints.list(list) = traced.list(list);
        }
        // The drawing reads the derived geometry, so it must be recomputed after the lists change.
        // Otherwise the new points would not be drawn.
        bikeGeometryOf(into)->DeriveGeometryFromData(into.bikePoints);
    }

    // Draws the record as the Kro page shows it when no capture runs.
    QImage drawn(bool fitBike = false) {
        // Set before the drawing is built. In fit-bike mode the view shifts 0.2 m, which is 80
        // pixels, to the right.
        frame.setFitBike(fitBike);
        // Without bottom-bracket points the bike's origin is the bottle-cage bolt.
        origin = record.bikePoints.list(BikePoints::bottomBracket).empty() ? bike.framePoint : bike.bottomBracket;
        originShiftX = fitBike ? 0.2 : 0.0;
        KroGridBikeDrawing drawing(&record);
        drawing.resize(kSide, kSide);
        return drawing.grab().toImage();
    }

    // Where a point of the bike (bike coordinates) lands in the drawing.
    QPoint at(const vector3& p) const {
        // Worked example: the origin itself maps to (400, 520), so the square spans x from -1 to 1
        // m and z from -0.7 to 1.3 m. A point 0.4 m above the origin lands at y = 360.
        const double x = p.x - origin.x + originShiftX;
        const double z = p.z - origin.z;
        return {static_cast<int>(std::lround((x + 1) * kSide / 2)),
                static_cast<int>(std::lround((1.3 - z) * kSide / 2))};
    }

    // The drawing above the scale label.
    static QRect picture() { return {0, 0, kSide, kSide * 9 / 10}; }

    // Upright in front of the tracker, so a frame is found without the wheels too.
    const SyntheticBike bike{SyntheticBike::uprightPlacement()};
    const BikePoints traced = bike.tracedPoints();
    BikeFrame frame{nullptr};
    ActivityKroData record{&frame};
    vector3 origin;
    double originShiftX = 0.0;
};

const std::initializer_list<List> kEverything = {
    BikePoints::steerer,         BikePoints::seatPoint,      BikePoints::framePoint,   BikePoints::frontWheel,
    BikePoints::rearWheel,       BikePoints::bottomBracket,  BikePoints::handlebar,    BikePoints::headTubeTop,
    BikePoints::headTubeBottom,  BikePoints::saddle,         BikePoints::gripContour1, BikePoints::gripContour2,
    BikePoints::aeroPadContour1, BikePoints::aeroPadContour2};

// Checks the accent fill at the triangle's centroid and the highlight colour at each corner. With
// no wheel lists, not one tyre pixel may appear.
TEST_F(BikeDrawingTest, PlaneOnlyRecordShowsTheTriangleWithItsThreePointsAndNoWheels) {
    capture(record, {kPlane});
    const QImage image = drawn();
    const vector3 corners[] = {bike.steerer(), bike.seatPoint, bike.framePoint};
    EXPECT_TRUE(hasColourNear(image, at((corners[0] + corners[1] + corners[2]) / 3), themeColors::accent, 2, kExact));
    for (const vector3& p : corners) EXPECT_TRUE(hasColourNear(image, at(p), kPlanePoint, 2, kExact)) << p.x;
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);
}

TEST_F(BikeDrawingTest, WholeBikeShowsBothTyresAndTheSaddleButNoFramePlane) {
    capture(record, {kEverything});
    const QImage image = drawn();
    for (const vector3& hub : {bike.frontWheel(), bike.rearWheel}) {
        // 0.321 m above each hub lies on that wheel's tyre. The hub itself is drawn in frame grey.
        EXPECT_TRUE(hasColourNear(image, at(hub + vector3{0, 0, 0.321}), kTyre, 2, kExact)) << "tyre " << hub.x;
        EXPECT_TRUE(hasColourNear(image, at(hub), kFrame, 2)) << "hub " << hub.x;
    }
    EXPECT_TRUE(hasColourNear(image, at(bike.saddleCenter), themeColors::accent, 2, kExact));
    // Once the whole bike is known, the plane points are no longer marked.
    EXPECT_EQ(countColour(image, image.rect(), kPlanePoint, kExact), 0);
}

TEST_F(BikeDrawingTest, RearWheelWithoutFrontWheelShowsItsHubAndChainStayButNoRim) {
    capture(record, {kPlane, {BikePoints::rearWheel, BikePoints::bottomBracket}});
    const QImage image = drawn();
    EXPECT_TRUE(hasColourNear(image, at(bike.rearWheel), kFrame, 2));
    // rearWheel / 2 is checked as a point on the chain stay. With no front wheel there must be no
    // tyre and no white spoke or rim pixels.
    EXPECT_TRUE(hasColourNear(image, at(bike.rearWheel / 2), kFrame, 2)) << "no chain stay";
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);
    EXPECT_EQ(countColour(image, image.rect(), Qt::white, 2), 0) << "spokes or rim band drawn";
}

// The head-tube top is present but the bottom is not. The shell and seat tube still appear, while
// neither the head tube's middle nor the down tube's middle may have frame grey within 3 pixels.
TEST_F(BikeDrawingTest, TubesNeedingTheHeadTubeBottomWaitForIt) {
    capture(record, {kPlane, {BikePoints::bottomBracket, BikePoints::headTubeTop, BikePoints::saddle}});
    const QImage image = drawn();
    EXPECT_TRUE(hasColourNear(image, at({0.019, 0, 0}), kFrame, 1)) << "no bottom-bracket shell";
    EXPECT_TRUE(hasColourNear(image, at(bike.saddleCenter / 2), kFrame, 2)) << "no seat tube";
    const vector3 headTubeMiddle = (bike.headTubeTop + bike.headTubeBottom()) / 2;
    EXPECT_FALSE(hasColourNear(image, at(headTubeMiddle), kFrame, 3)) << "head tube drawn";
    EXPECT_FALSE(hasColourNear(image, at(headTubeMiddle / 2), kFrame, 3)) << "down tube drawn";
}

TEST_F(BikeDrawingTest, NothingIsDrawnThroughABikeFrameThatCannotBeBuilt) {
    // Saddle, wheel and bottom-bracket points are there, but with the bike-plane
    // points on one line there is no bike frame to place them in.
    capture(record, {{BikePoints::saddle, BikePoints::rearWheel, BikePoints::bottomBracket}});
    // These three points lie on one line through the origin, so no plane, and no bike frame, can
    // be built from them.
    record.bikePoints.list(BikePoints::steerer) = {{0.5, 0.5, 0.0}};
    record.bikePoints.list(BikePoints::seatPoint) = {{-0.5, -0.5, 0.0}};
    record.bikePoints.list(BikePoints::framePoint) = {{0.0, 0.0, 0.0}};
    // Derived again, because capture derived the geometry before these lists were overwritten.
    bikeGeometryOf(record)->DeriveGeometryFromData(record.bikePoints);
    const QImage image = drawn();
    EXPECT_EQ(countColour(image, picture(), themeColors::accent, 2), 0);
    EXPECT_EQ(countColour(image, picture(), kFrame, 2), 0);
}

TEST_F(BikeDrawingTest, FitBikeShowsTheRigAndTheTracesButNoWheels) {
    capture(record, {kEverything});
    const QImage image = drawn(true);
    // Dark blue pixels count as the fit rig. The saddle trace still shows in the accent colour.
    EXPECT_GT(countColour(image, picture(), QColor(Qt::darkBlue), kExact), 0);
    EXPECT_TRUE(hasColourNear(image, at(bike.saddleCenter), themeColors::accent, 2, kExact));
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);
}

TEST_F(BikeDrawingTest, ShowsTheRecordThePageHandsOverAtTheNextRepaint) {
    capture(record, {kEverything});
    ActivityKroData planeOnly(&frame);
    capture(planeOnly, {kPlane});

    KroGridBikeDrawing drawing(&planeOnly);
    drawing.resize(kSide, kSide);
    EXPECT_EQ(countColour(drawing.grab().toImage(), picture(), kTyre, kExact), 0);
    // grab repaints, so the swapped record shows at once. Handing over nullptr leaves neither tyre
    // nor frame grey in the picture.
    drawing.setKroData(&record);
    EXPECT_GT(countColour(drawing.grab().toImage(), picture(), kTyre, kExact), 0);
    drawing.setKroData(nullptr);
    const QImage empty = drawing.grab().toImage();
    EXPECT_EQ(countColour(empty, picture(), kTyre, kExact), 0);
    EXPECT_EQ(countColour(empty, picture(), kFrame, 2), 0);
}

TEST_F(BikeDrawingTest, LiveCaptureShowsTheTraceInsteadOfTheBike) {
    capture(record, {kEverything});
    KroGridBikeDrawing drawing(&record);
    drawing.resize(kSide, kSide);
    // While a capture runs, the bike's tyres are hidden. endCapture brings them back on the next
    // repaint.
    drawing.beginCapture();
    const QImage image = drawing.grab().toImage();
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);

    drawing.endCapture();
    EXPECT_GT(countColour(drawing.grab().toImage(), image.rect(), kTyre, kExact), 0);
}

}  // namespace
}  // namespace quarn::test
