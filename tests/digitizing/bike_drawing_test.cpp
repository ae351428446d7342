/*
 * Renders KroGridBikeDrawing for Kro records holding chosen sets of test-bike points and checks
 * pixel colours where parts must or must not appear. Each test fills the record's bikePoints,
 * derives the geometry as the Kro page does, grabs the widget into an 800 by 800 image, and uses
 * at() to turn bike coordinates into pixels. Tyres, plane points and the accent come from the
 * theme colours, the frame is light grey and the fit-bike rig dark blue. Other tests check that
 * the drawing follows setKroData and the start and end of a live capture.
 */
#include "core/app/theme_colors.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/bike_geometry.h"
#include "digitizing/kro_grid_bike_drawing.h"
#include "tests/digitizing/drawing_pixels.h"
#include "tests/digitizing/test_bike.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarn::test {
namespace {

constexpr int kSide = 800;  // pixels; the bike's 2 m square fills the drawing, 400 pixels a metre

class BikeDrawingTest : public ::testing::Test {
protected:
    // The geometry maker is installed once for the suite, before any record derives its geometry.
    static void SetUpTestSuite() { installBikeGeometryMaker(); }

    // Draws a record holding `parts`, derived as the Kro page derives it.
    QImage drawn(unsigned parts, bool fitBike = false) {
        frame.setFitBike(fitBike);
        fill(record.bikePoints, parts);
        bikeGeometryOf(record)->DeriveGeometryFromData(record.bikePoints);
        // Without bottom-bracket points the bike's origin is the bottle-cage bolt.
        origin = (parts & bottomBracket) ? XYZ::origin : kFramePoint;
        // A fit bike is drawn 0.2 m further right, 80 pixels at this scale, and at() adds the same
        // shift.
        originShiftX = fitBike ? 0.2 : 0.0;
        KroGridBikeDrawing drawing(&record);
        drawing.resize(kSide, kSide);
        // grab paints the widget into a pixmap, so no window has to be shown.
        return drawing.grab().toImage();
    }

    // Where a point of the test bike (bike coordinates) lands in the drawing.
    QPoint at(const XYZ::vector3& p) const {
        // The view spans x from -1 to 1 and z from -0.7 to 1.3 around the origin, with z growing
        // upward; a point 0.5 m ahead and 0.3 m up lands at (600, 400).
        const double x = p.x - origin.x + originShiftX;
        const double z = p.z - origin.z;
        return {static_cast<int>(std::lround((x + 1) * kSide / 2)),
                static_cast<int>(std::lround((1.3 - z) * kSide / 2))};
    }

    // The drawing above the scale label.
    static QRect picture() { return {0, 0, kSide, kSide * 9 / 10}; }

    // frame is declared before record, so it exists when record takes its address.
    BikeFrame frame{nullptr};
    ActivityKroData record{&frame};
    XYZ::vector3 origin;
    double originShiftX = 0.0;
};

const QColor kTyre = themeColors::button;
const QColor kPlanePoint = themeColors::highlight;
const QColor kFrame{Qt::lightGray};
constexpr int kExact = 1;  // tolerance that no grey of the grid meets for a coloured part

// With only the plane points, the triangle through steerer, seat point and frame point is filled
// with the accent, each corner is marked, and with no wheel points no tyre colour appears
// anywhere.
TEST_F(BikeDrawingTest, PlaneOnlyRecordShowsTheTriangleWithItsThreePointsAndNoWheels) {
    const QImage image = drawn(plane);
    const XYZ::vector3 middle = (kSteerer + kSeatPoint + kFramePoint) / 3;
    EXPECT_TRUE(hasColourNear(image, at(middle), themeColors::accent, 2, kExact));
    for (const XYZ::vector3& p : {kSteerer, kSeatPoint, kFramePoint}) {
        EXPECT_TRUE(hasColourNear(image, at(p), kPlanePoint, 2, kExact)) << p.x << "," << p.z;
    }
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);
}

TEST_F(BikeDrawingTest, WholeBikeShowsBothTyresAndTheSaddleButNoFramePlane) {
    const QImage image = drawn(wholeBike);
    for (const XYZ::vector3& hub : {kFrontCentre, kRearCentre}) {
        // A point 0.321 m above each hub must show tyre colour, and the hub itself is drawn in
        // frame grey.
        EXPECT_TRUE(hasColourNear(image, at(hub + XYZ::vector3{0, 0, 0.321}), kTyre, 2, kExact)) << hub.x;
        EXPECT_TRUE(hasColourNear(image, at(hub), kFrame, 2)) << "hub " << hub.x;
    }
    EXPECT_TRUE(hasColourNear(image, at({-0.2, 0, 0.7}), themeColors::accent, 2, kExact));
    // Once the whole bike is present, the plane's marker points are not drawn.
    EXPECT_EQ(countColour(image, image.rect(), kPlanePoint, kExact), 0);
}

// With a rear wheel but no front wheel, the hub and a chain stay from the bottom bracket through
// their midpoint are drawn, but no tyre, rim or spokes.
TEST_F(BikeDrawingTest, RearWheelWithoutFrontWheelShowsItsHubAndChainStayButNoRim) {
    const QImage image = drawn(plane | rearWheel | bottomBracket);
    EXPECT_TRUE(hasColourNear(image, at(kRearCentre), kFrame, 2));
    EXPECT_TRUE(hasColourNear(image, at(kRearCentre / 2), kFrame, 2)) << "no chain stay";
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);
    EXPECT_EQ(countColour(image, image.rect(), Qt::white, 2), 0) << "spokes or rim band drawn";
}

// With the head-tube top but not its bottom, the bottom-bracket shell and seat tube are drawn
// while the head tube and down tube, which end at the head-tube bottom, are not.
TEST_F(BikeDrawingTest, TubesNeedingTheHeadTubeBottomWaitForIt) {
    const QImage image = drawn(plane | bottomBracket | headTubeTop | saddle);
    EXPECT_TRUE(hasColourNear(image, at({0.019, 0, 0}), kFrame, 1)) << "no bottom-bracket shell";
    EXPECT_TRUE(hasColourNear(image, at({-0.09, 0, 0.35}), kFrame, 2)) << "no seat tube";
    EXPECT_FALSE(hasColourNear(image, at((kHeadTubeTop + kHeadTubeBottom) / 2), kFrame, 3)) << "head tube drawn";
    EXPECT_FALSE(hasColourNear(image, at({0.25, 0, 0.3}), kFrame, 3)) << "down tube drawn";
}

TEST_F(BikeDrawingTest, NothingIsDrawnThroughABikeFrameThatCannotBeBuilt) {
    // The saddle and wheel points are there, but without a bike frame they have
    // no place in the picture.
    const QImage image = drawn(flatPlane | saddle | rearWheel | bottomBracket);
    // Both counts look only above the scale label, where the picture is.
    EXPECT_EQ(countColour(image, picture(), themeColors::accent, 2), 0);
    EXPECT_EQ(countColour(image, picture(), kFrame, 2), 0);
}

// The fit bike draws a rig in dark blue instead of wheels, while the traced points still show in
// the accent colour where at() puts them with the shift.
TEST_F(BikeDrawingTest, FitBikeShowsTheRigAndTheTracesButNoWheels) {
    const QImage image = drawn(wholeBike, true);
    EXPECT_GT(countColour(image, picture(), QColor(Qt::darkBlue), kExact), 0);
    EXPECT_TRUE(hasColourNear(image, at({-0.2, 0, 0.7}), themeColors::accent, 2, kExact));
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);
}

// One widget paints whichever record setKroData handed it last; with a null record it paints
// neither tyres nor frame.
TEST_F(BikeDrawingTest, ShowsTheRecordThePageHandsOverAtTheNextRepaint) {
    fill(record.bikePoints, wholeBike);
    bikeGeometryOf(record)->DeriveGeometryFromData(record.bikePoints);
    ActivityKroData planeOnly(&frame);
    fill(planeOnly.bikePoints, plane);
    bikeGeometryOf(planeOnly)->DeriveGeometryFromData(planeOnly.bikePoints);

    KroGridBikeDrawing drawing(&planeOnly);
    drawing.resize(kSide, kSide);
    EXPECT_EQ(countColour(drawing.grab().toImage(), picture(), kTyre, kExact), 0);
    drawing.setKroData(&record);
    EXPECT_GT(countColour(drawing.grab().toImage(), picture(), kTyre, kExact), 0);
    drawing.setKroData(nullptr);
    const QImage empty = drawing.grab().toImage();
    EXPECT_EQ(countColour(empty, picture(), kTyre, kExact), 0);
    EXPECT_EQ(countColour(empty, picture(), kFrame, 2), 0);
}

// beginCapture hides the bike until endCapture, and the same widget then shows the tyres again
// without being rebuilt.
TEST_F(BikeDrawingTest, LiveCaptureShowsTheTraceInsteadOfTheBike) {
    fill(record.bikePoints, wholeBike);
    bikeGeometryOf(record)->DeriveGeometryFromData(record.bikePoints);
    KroGridBikeDrawing drawing(&record);
    drawing.resize(kSide, kSide);
    drawing.beginCapture();
    const QImage image = drawing.grab().toImage();
    EXPECT_EQ(countColour(image, image.rect(), kTyre, kExact), 0);

    drawing.endCapture();
    EXPECT_GT(countColour(drawing.grab().toImage(), image.rect(), kTyre, kExact), 0);
}

}  // namespace
}  // namespace quarn::test
