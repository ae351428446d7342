/*
 * Tests BikeGeometry's whole derivation and what it keeps or clears. Seat, steerer and frame-point
 * touches span the frame plane that sets the bike axes, and degenerate or empty plane input clears
 * every feature. Traced tubes, wheels and the bracket are fitted with fixed or probe-corrected
 * radii, and the grip centre is picked from a trough or a box centre. The synthetic bike must
 * derive back to its construction. Several tests reuse one BikeGeometry across derivations to show
 * that each derivation replaces earlier features rather than keeping them.
 */
#include "digitizing/bike_geometry.h"
#include "tests/digitizing/synthetic_bike.h"
#include "tests/foundation/geometry_expectations.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quarn {
namespace {

using test::allNan;
using test::expectNear;
using test::SyntheticBike;
using XYZ::vector3;

// Two touches whose mean is `mean`.
void touchesAround(BikePoints::PointList& list, const vector3& mean) {
    // The two touches lie 0.02 m apart along x, so their mean is exactly mean and tests can check
    // the plane points against it.
    list = {mean + vector3(0.01, 0.0, 0.0), mean - vector3(0.01, 0.0, 0.0)};
}

// Fills only the three plane lists; every traced part stays empty, so any feature found afterwards
// would have to come from the plane alone.
BikePoints planeOnly(const vector3& seat, const vector3& steerer, const vector3& frame) {
    BikePoints points;
    touchesAround(points.list(BikePoints::seatPoint), seat);
    touchesAround(points.list(BikePoints::steerer), steerer);
    touchesAround(points.list(BikePoints::framePoint), frame);
    return points;
}

// A full turn of `count` points around `centre` in the plane with normal `normal`.
BikePoints::PointList ring(const vector3& centre, const vector3& normal, double radius, int count) {
    // Picks an in-plane axis by crossing the normal with x, or with y when that cross is invalid
    // because the normal lies along x.
    const vector3 u = XYZ::unitCross(normal, XYZ::xAxis).isValid() ? XYZ::unitCross(normal, XYZ::xAxis)
                                                                   : XYZ::unitCross(normal, XYZ::yAxis);
    const vector3 v = XYZ::unitCross(normal, u);
    BikePoints::PointList points;
    for (int i = 0; i < count; ++i) {
        const double t = KZ::twoPi * i / count;
        points.push_back(centre + radius * std::cos(t) * u + radius * std::sin(t) * v);
    }
    return points;
}

// Every feature of the geometry is not set.
void expectNoFeatures(const BikeGeometry& g) {
    // A feature counts as unset when its circle is invalid, its point is all NaN, or its contour
    // is empty; every derived feature is checked here.
    for (const XYZ::circle* c : {&g.frontWheel(), &g.rearWheel(), &g.bottomBracket(), &g.handlebar(), &g.headTubeTop()})
        EXPECT_FALSE(c->isValid());
    for (const vector3* p : {&g.headTubeBottom(), &g.saddleCenter(), &g.saddleFront(), &g.saddleBack(),
                             &g.rightGripCenter(), &g.rightGripEndA(), &g.rightGripEndB(), &g.rightGripFront(),
                             &g.rightGripBack(), &g.rightGripDirection(), &g.leftGripCenter(), &g.leftGripFront(),
                             &g.rightPadCenter(), &g.rightPadBack(), &g.leftPadCenter(), &g.leftPadBack()})
        EXPECT_TRUE(allNan(*p));
    for (const XYZ::pointSet* s :
         {&g.saddleContour(), &g.rightGripContour(), &g.leftGripContour(), &g.rightPadContour(), &g.leftPadContour()})
        EXPECT_TRUE(s->empty());
}

TEST(BikeGeometryTest, ResetLeavesTheTrackerAxesAndNothingDerived) {
    BikeGeometry g;
    g.DeriveGeometryFromData(SyntheticBike().tracedPoints());
    // After reset the axes return to the tracker defaults checked below, all five fit errors read
    // 1000, and no transform, plane or feature is left from the derivation before.
    g.reset();
    expectNear(g.bikeX(), {-1, 0, 0});
    expectNear(g.bikeY(), {0, 0, -1});
    expectNear(g.bikeZ(), {0, -1, 0});
    EXPECT_FALSE(g.toBike().isValid());
    EXPECT_FALSE(g.trackerBikePlane().isValid());
    EXPECT_TRUE(allNan(g.steererPoint()));
    expectNoFeatures(g);
    for (double e :
         {g.frontWheelError(), g.rearWheelError(), g.bottomBracketError(), g.handlebarError(), g.headTubeTopError()})
        EXPECT_EQ(e, 1000.0);
}

TEST(BikeGeometryTest, ThreePlanePointsGiveTheFrameWithoutWheelsOrBracket) {
    BikeGeometry g;
    // All three touches have z = 0, so the plane is z = 0 and bikeY comes out as (0, 0, 1). With
    // the frame point as origin, the steerer offset (0.2, −0.4, 0) has x = 0.2 along bikeX and z =
    // 0.4 along bikeZ = (0, −1, 0), which gives (0.2, 0, 0.4).
    const double result = g.DeriveGeometryFromData(planeOnly({0, -0.7, 0}, {0.5, -0.7, 0}, {0.3, -0.3, 0}));
    // Nothing but the plane: every part's error is gone, the sixth keeps 1000.
    EXPECT_EQ(result, 1000.0);
    expectNear(g.bikeY(), {0, 0, 1});
    expectNear(g.bikeZ(), {0, -1, 0});
    expectNear(g.bikeX(), {1, 0, 0});
    expectNear(g.steererPoint(), {0.2, 0, 0.4});
    expectNear(g.seatPoint(), {-0.3, 0, 0.4});
    expectNear(g.framePoint(), {0, 0, 0});
    // In bike coordinates the middle plane is y = 0, so its normal is ±y and its offset d is zero.
    EXPECT_NEAR(std::fabs(g.bikePlane().normal.y), 1.0, 1e-12);
    EXPECT_NEAR(g.bikePlane().d, 0.0, 1e-12);
    expectNoFeatures(g);
}

TEST(BikeGeometryTest, PlanePointsNearlyOnALineGiveNoFrameAndNoFeatures) {
    const vector3 seat{0, 0, 0};
    struct Case {
        const char* what;
        vector3 steerer;
        vector3 frame;
    };
    const double deg = KZ::radiansPerDegree;
    const Case cases[] = {
        {"17 degrees apart", {0.5, 0, 0}, {0.3 * std::cos(17 * deg), 0.3 * std::sin(17 * deg), 0}},
        {"163 degrees apart", {0.5, 0, 0}, {0.3 * std::cos(163 * deg), 0.3 * std::sin(163 * deg), 0}},
        {"on one line", {0.5, 0, 0}, {0.3, 0, 0}},
        {"coincident", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        BikeGeometry g;
        SyntheticBike bike(XYZ::rigidTransform{});
        BikePoints points = bike.tracedPoints();
        // A first successful derivation fills every feature, so the checks below show that a
        // failed derivation clears what the earlier run left.
        ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
        touchesAround(points.list(BikePoints::seatPoint), seat);
        touchesAround(points.list(BikePoints::steerer), c.steerer);
        touchesAround(points.list(BikePoints::framePoint), c.frame);
        // The directions from the seat to the steerer and to the frame point must be far enough
        // from one line: at 17° or 163° apart the derivation returns NaN, while 18° still makes a
        // frame.
        EXPECT_TRUE(std::isnan(g.DeriveGeometryFromData(points))) << c.what;
        EXPECT_FALSE(g.toBike().isValid()) << c.what;
        expectNoFeatures(g);
        EXPECT_EQ(g.textOfParam(72020, true, true), "-") << c.what;
    }
    // Just inside the limit still makes a frame.
    BikeGeometry g;
    EXPECT_TRUE(std::isfinite(g.DeriveGeometryFromData(
        planeOnly(seat, {0.5, 0, 0}, {0.3 * std::cos(18 * deg), 0.3 * std::sin(18 * deg), 0}))));
}

TEST(BikeGeometryTest, AnEmptyPlaneListIsReportedAndGivesNoFrame) {
    for (BikePoints::List emptied : {BikePoints::steerer, BikePoints::seatPoint, BikePoints::framePoint}) {
        BikeGeometry g;
        BikePoints points = SyntheticBike().tracedPoints();
        ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
        points.list(emptied).clear();
        // Capture starts only after the first, successful derivation, so only the failing call's
        // output is compared.
        testing::internal::CaptureStdout();
        const double result = g.DeriveGeometryFromData(points);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "BikeGeometry::DeriveGeometryFromData Frame plane is empty on at least one point\n");
        EXPECT_TRUE(std::isnan(result));
        EXPECT_FALSE(g.toBike().isValid());
        expectNoFeatures(g);
    }
}

TEST(BikeGeometryTest, TracedTubesLoseTheProbeTipAndLieOnTheMiddlePlane) {
    SyntheticBike bike(XYZ::rigidTransform{});
    BikePoints points = bike.tracedPoints();
    // The bar traced 40 mm to the left of the middle plane.
    const vector3 bar{0.47, 0.0, 0.61};
    // The bar is traced 13.5 mm from its axis and 40 mm off the middle plane. The fit gives a
    // radius of 11 mm, 2.5 mm less, and a centre moved onto y = 0.
    points.list(BikePoints::handlebar) = ring(bar + vector3(0, 0.04, 0), XYZ::yAxis, 0.0135, 36);
    BikeGeometry g;
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    EXPECT_NEAR(g.handlebar().radius(), 0.011, 1e-6);
    expectNear(g.handlebar().center(), bar, 1e-6);
    EXPECT_LT(g.handlebarError(), 1e-6);
    // The head-tube top keeps its fitted orientation: its normal is the steering axis.
    EXPECT_NEAR(g.headTubeTop().radius(), 0.017, 1e-6);
    // The circle's normal comes from the cross product of its semi-axes; a dot product of ±1 with
    // the steering direction means the fit was not turned into the bike plane.
    const vector3 normal = XYZ::unitCross(g.headTubeTop().semiAxisA(), g.headTubeTop().semiAxisB());
    EXPECT_NEAR(std::fabs(XYZ::dot(normal, SyntheticBike::steererDown())), 1.0, 1e-9);
}

TEST(BikeGeometryTest, WheelsAndBracketKeepTheirFixedRadii) {
    SyntheticBike bike(XYZ::rigidTransform{});
    BikePoints points = bike.tracedPoints();
    // The rim and bracket are traced at 0.25 m and 0.035 m, yet the fitted radii stay at 0.311 m
    // and 0.020 m; only the centres come from the points.
    points.list(BikePoints::frontWheel) = ring(bike.frontWheel(), XYZ::yAxis, 0.25, 40);
    points.list(BikePoints::bottomBracket) = ring(bike.bottomBracket, XYZ::yAxis, 0.035, 40);
    BikeGeometry g;
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    EXPECT_EQ(g.frontWheel().radius(), 0.311);
    EXPECT_EQ(g.rearWheel().radius(), 0.311);
    EXPECT_EQ(g.bottomBracket().radius(), 0.020);
    expectNear(g.frontWheel().center(), bike.frontWheel(), 1e-5);
    EXPECT_EQ(g.textOfParam(72130, true, true), "622 mm");
}

TEST(BikeGeometryTest, FewBracketPointsGiveTheirMeanAndNoBracketFallsBackToTheFramePoint) {
    SyntheticBike bike(XYZ::rigidTransform{});
    BikePoints points = bike.tracedPoints();
    // Three touches: too few for a fit, so their mean is the origin.
    points.list(BikePoints::bottomBracket) = {{0.01, 0.02, 0.0}, {0.03, 0.04, 0.0}, {0.02, -0.03, 0.0}};
    BikeGeometry g;
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    expectNear(g.framePoint(), bike.framePoint - vector3(0.02, 0.0, 0.0), 1e-9);
    expectNear(g.bottomBracket().center(), {0, 0, 0}, 1e-9);

    // With no bracket points, the frame point itself becomes the origin and no bracket circle is
    // set.
    points.list(BikePoints::bottomBracket).clear();
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    expectNear(g.framePoint(), {0, 0, 0}, 1e-12);
    EXPECT_FALSE(g.bottomBracket().isValid());
}

// A grip seen from the side: a straight run of 8 points, then a climb of 6.
XYZ::pointSet curvedGrip() {
    // Points 0–7 run straight forward with y drifting by 1 mm each; points 8–13 climb with z
    // rising by 0.006·i², so the profile bends upward at index 8, (0.578, −0.21, 0.606).
    XYZ::pointSet grip;
    for (int i = 0; i < 8; ++i) grip.push_back({0.50 + 0.01 * i, -0.2 - 0.001 * i, 0.60});
    for (int i = 1; i <= 6; ++i) grip.push_back({0.57 + 0.008 * i, -0.21, 0.60 + 0.006 * i * i});
    return grip;
}

TEST(BikeGeometryTest, GripTroughIsTheSamePointInEitherOrder) {
    const XYZ::pointSet forwards = curvedGrip();
    std::vector<vector3> reversedPoints(forwards.begin(), forwards.end());
    std::reverse(reversedPoints.begin(), reversedPoints.end());
    const XYZ::pointSet backwards(reversedPoints);

    test::LogCapture log;
    const vector3 trough = BikeGeometry::gripCenterPoint(forwards);
    // The first point off the straight run, with its own y.
    expectNear(trough, forwards[8], 0.0);
    expectNear(BikeGeometry::gripCenterPoint(backwards), trough, 0.0);
    // LogCapture collects the log output during the calls above, and this checks that the chosen
    // point was logged.
    EXPECT_TRUE(log.contains("Returning center point: "));
}

TEST(BikeGeometryTest, GripWithoutTroughKeepsTheBoxCentrePoint) {
    // Four points are too few; a straight grip never leaves its run.
    const XYZ::pointSet grip = curvedGrip();
    const XYZ::pointSet four{grip[0], grip[1], grip[2], grip[3]};
    XYZ::pointSet straight;
    // Nine evenly spaced points on one straight line: nothing bends, so no trough exists.
    for (int i = 0; i < 9; ++i) straight.push_back({0.5 + 0.01 * i, -0.2, 0.6 + 0.002 * i});
    EXPECT_TRUE(allNan(BikeGeometry::gripCenterPoint(four)));
    EXPECT_TRUE(allNan(BikeGeometry::gripCenterPoint(straight)));

    BikePoints points = SyntheticBike(XYZ::rigidTransform{}).tracedPoints();
    points.list(BikePoints::gripContour1) = straight.points();
    BikeGeometry g;
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    // With no trough, the derivation falls back to the point nearest the bounding box's centre.
    // straight[4] is the middle of nine even points and sits exactly on that centre, (0.54, −0.2,
    // 0.608).
    expectNear(g.rightGripCenter(), straight[4], 1e-12);
}

TEST(BikeGeometryTest, PointNearestBoxCentre) {
    // An empty set has no box, and the result is all NaN.
    EXPECT_TRUE(allNan(BikeGeometry::pointNearestBoxCenter({})));
    // The box centre is (1, 1, 0); the first of the two equally near points wins.
    const XYZ::pointSet points{{0, 0, 0}, {1, 1.5, 0}, {1, 0.5, 0}, {2, 2, 0}};
    EXPECT_EQ(BikeGeometry::pointNearestBoxCenter(points), vector3(1, 1.5, 0));
}

TEST(BikeGeometryTest, APartEmptiedAfterADerivationIsNoLongerShown) {
    BikePoints points = SyntheticBike().tracedPoints();
    BikeGeometry g;
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    ASSERT_TRUE(g.handlebar().isValid());
    // A re-capture that was skipped leaves a part with fewer than 3 points.
    for (BikePoints::List part : {BikePoints::handlebar, BikePoints::frontWheel, BikePoints::headTubeBottom,
                                  BikePoints::saddle, BikePoints::gripContour1, BikePoints::aeroPadContour2})
        points.list(part).resize(2);
    // Parts with only two points are cleared on re-derivation rather than keeping the earlier fit;
    // the handlebar error becomes NaN instead of the 1000 a reset gives.
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    EXPECT_FALSE(g.handlebar().isValid());
    EXPECT_TRUE(std::isnan(g.handlebarError()));
    EXPECT_FALSE(g.frontWheel().isValid());
    EXPECT_TRUE(allNan(g.headTubeBottom()));
    EXPECT_TRUE(g.saddleContour().empty());
    EXPECT_TRUE(allNan(g.saddleCenter()));
    EXPECT_TRUE(g.rightGripContour().empty());
    EXPECT_TRUE(allNan(g.rightGripCenter()));
    EXPECT_TRUE(g.leftPadContour().empty());
    // What was captured is still there.
    EXPECT_TRUE(g.rearWheel().isValid());
    EXPECT_TRUE(g.leftGripCenter().isValid());
    // Each of these report codes depends on a cleared part, so each shows "-", while parts that
    // still have points keep their values.
    for (int code : {72300, 72120, 72130, 72020, 72070}) EXPECT_EQ(g.textOfParam(code, true, true), "-") << code;
}

TEST(BikeGeometryTest, SyntheticBikeDerivesBackToItsConstruction) {
    const SyntheticBike bike;
    BikeGeometry g;
    const double result = g.DeriveGeometryFromData(bike.tracedPoints());
    // Five errors near 0 and one of 1000 give √(1000²/6) ≈ 408.25, the root mean square over the
    // six fits.
    EXPECT_NEAR(result, 1000.0 / std::sqrt(6.0), 0.01);  // five fits near 0, the sixth 1000

    const double axes = 1e-6;
    expectNear(g.bikeX(), bike.directionInTracker(XYZ::xAxis), axes, "bikeX");
    expectNear(g.bikeY(), bike.directionInTracker(XYZ::yAxis), axes, "bikeY");
    expectNear(g.bikeZ(), bike.directionInTracker(XYZ::zAxis), axes, "bikeZ");

    const double centres = 1e-5;
    // A bike point taken to tracker coordinates and back through toBike must come out unchanged,
    // which checks the whole transform and not just its axes.
    expectNear(g.toBike().apply(bike.toTracker({0.1, 0.2, 0.3})), {0.1, 0.2, 0.3}, centres, "toBike");
    expectNear(g.frontWheel().center(), bike.frontWheel(), centres, "front wheel");
    expectNear(g.rearWheel().center(), bike.rearWheel, centres, "rear wheel");
    expectNear(g.bottomBracket().center(), bike.bottomBracket, centres, "bottom bracket");
    expectNear(g.handlebar().center(), bike.handlebar(), centres, "handlebar");
    EXPECT_NEAR(g.handlebar().radius(), SyntheticBike::barRadius, centres);
    expectNear(g.headTubeTop().center(), bike.headTubeTop, centres, "head-tube top");
    expectNear(g.headTubeBottom(), bike.headTubeBottom(), centres, "head-tube bottom");
    expectNear(g.steererPoint(), bike.steerer(), centres, "steerer");
    expectNear(g.seatPoint(), bike.seatPoint, centres, "seat point");
    expectNear(g.framePoint(), bike.framePoint, centres, "frame point");
    expectNear(g.saddleCenter(), bike.saddleCenter, centres, "saddle centre");
    expectNear(g.saddleFront(), bike.saddleNose(), centres, "saddle front");
    expectNear(g.saddleBack(), bike.saddleTail(), centres, "saddle back");
    // The right grip centre is expected at the midpoint of the traced back and front ends; the
    // left grip and pad are the mirror image across the middle plane.
    expectNear(g.rightGripCenter(), XYZ::midpoint(bike.gripBack, bike.gripFront), centres, "right grip");
    expectNear(g.rightGripFront(), bike.gripFront, centres, "right grip front");
    expectNear(g.rightGripBack(), bike.gripBack, centres, "right grip back");
    expectNear(g.leftGripCenter(), SyntheticBike::mirrored(XYZ::midpoint(bike.gripBack, bike.gripFront)), centres,
               "left grip");
    expectNear(g.rightGripDirection(), (bike.gripFront - bike.gripBack).unit(), axes, "grip direction");
    expectNear(g.rightPadCenter(), XYZ::midpoint(bike.padBack, bike.padFront), centres, "right pad");
    expectNear(g.leftPadBack(), SyntheticBike::mirrored(bike.padBack), centres, "left pad back");
}

}  // namespace
}  // namespace quarn
