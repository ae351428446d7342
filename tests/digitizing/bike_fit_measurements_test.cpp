/*
 * Checks single fit measurements that BikeGeometry derives from traced points: head-tube angle,
 * fork offset and trail, saddle angle, grip and chord angles, bar sweep, one-sided widths, and the
 * report texts from textOfParam. Each test starts from the synthetic bike placed with the default
 * transform. It swaps one or more traced point lists for geometry built from known angles and
 * lengths, runs DeriveGeometryFromData, and compares a getter with the value worked out from that
 * construction. segment and ring build straight and circular point lists, and derivedValue pairs a
 * fresh derivation with one member-function getter.
 */
#include "core/records/unit_format.h"
#include "digitizing/bike_geometry.h"
#include "tests/digitizing/synthetic_bike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarn {
namespace {

using test::SyntheticBike;
using XYZ::vector3;

// Multiplying by deg turns degrees into radians, so 73 * deg is 73° in radians; dividing a radian
// result by deg gives degrees back for comparison.
constexpr double deg = KZ::radiansPerDegree;

// The synthetic bike placed so that tracker and bike coordinates agree: the
// points below are given in bike coordinates.
BikePoints levelBike() {
    return SyntheticBike(XYZ::rigidTransform{}).tracedPoints();
}

// Gives count evenly spaced points from a to b, both ends included; count must be at least 2
// because the step divides by count - 1. With count 5 the fractions are 0, 0.25, 0.5, 0.75, 1.
BikePoints::PointList segment(const vector3& a, const vector3& b, int count) {
    BikePoints::PointList points;
    for (int i = 0; i < count; ++i) points.push_back(a + (double(i) / (count - 1)) * (b - a));
    return points;
}

BikePoints::PointList ring(const vector3& centre, const vector3& normal, double radius, int count) {
    // u must be perpendicular to the normal, so the normal is crossed with the x axis unless it
    // lies almost along x (|x| ≥ 0.9). In that case the z axis is used, so the cross product never
    // collapses to zero.
    const vector3 u = XYZ::unitCross(normal, std::fabs(normal.x) < 0.9 ? XYZ::xAxis : XYZ::zAxis);
    const vector3 v = XYZ::unitCross(normal, u);
    BikePoints::PointList points;
    for (int i = 0; i < count; ++i) {
        // Angles step by 2π/count from 0, so the last point stops one step short of the first and
        // no point is repeated.
        const double t = KZ::twoPi * i / count;
        points.push_back(centre + radius * std::cos(t) * u + radius * std::sin(t) * v);
    }
    return points;
}

// Derives on a fresh BikeGeometry and returns one getter's value. A non-finite derivation result
// is recorded as a non-fatal failure, but the getter value is still returned, so the caller's own
// check reports as well.
double derivedValue(const BikePoints& points, double (BikeGeometry::*getter)() const) {
    BikeGeometry g;
    EXPECT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    return (g.*getter)();
}

TEST(BikeFitMeasurementsTest, HeadTubeGivesAngleForkOffsetAndTrail) {
    struct Case {
        double angle;
        double offset;
    };
    // The last fork reaches so far forward that the steering axis meets the
    // ground behind the contact point.
    for (const Case& c : {Case{73 * deg, 0.045}, Case{69.5 * deg, 0.052}, Case{73 * deg, 0.120}}) {
        const vector3 top{0.39, 0.0, 0.555};
        // down runs along the steering axis toward the ground, and forward is perpendicular to it
        // in the x–z plane (their dot product is cos·sin − sin·cos = 0). So c.offset * forward is
        // the fork offset measured square to the axis.
        const vector3 down{std::cos(c.angle), 0.0, -std::sin(c.angle)};
        const vector3 forward{std::sin(c.angle), 0.0, std::cos(c.angle)};
        const double axleHeight = SyntheticBike::bottomBracketDrop;
        // along is the distance down the axis from top for which the axle lands exactly at height
        // bottomBracketDrop: top.z − along·sin a + offset·cos a = axleHeight, solved for along.
        const double along = (top.z - axleHeight + c.offset * std::cos(c.angle)) / std::sin(c.angle);
        const vector3 axle = top + along * down + c.offset * forward;

        BikePoints points = levelBike();
        points.list(BikePoints::headTubeTop) = ring(top, down, 0.02, 24);
        points.list(BikePoints::headTubeBottom) = {top + 0.12 * down, top + 0.13 * down, top + 0.14 * down};
        // The traced rim radius of 0.3 does not enter the expectations: the trail below uses
        // SyntheticBike::wheelRadius, the radius the geometry keeps whatever the rim is traced at.
        points.list(BikePoints::frontWheel) = ring(axle, XYZ::yAxis, 0.3, 60);
        BikeGeometry g;
        ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));

        // Trail is the ground distance from the steering axis's ground point back to the contact
        // point. For the third case, 0.311·cos 73° ≈ 0.091 is less than the 0.120 offset, so the
        // trail comes out negative, about −0.030 m.
        const double trail = (SyntheticBike::wheelRadius * std::cos(c.angle) - c.offset) / std::sin(c.angle);
        EXPECT_NEAR(g.headTubeAngle(), c.angle, 1e-6);
        EXPECT_NEAR(g.forkOffset(), c.offset, 1e-5);
        EXPECT_NEAR(g.trail(), trail, 1e-5) << c.offset;
    }
}

TEST(BikeFitMeasurementsTest, SaddleAngleFollowsTheNose) {
    const vector3 centre{-0.18, 0.0, 0.735};
    for (double angle : {3.0 * deg, -4.0 * deg, 0.0}) {
        // Each straight saddle is 0.27 m long and symmetric about centre, tilted by angle, so a
        // positive angle raises the front (+x) end.
        const vector3 half = 0.135 * vector3(std::cos(angle), 0.0, std::sin(angle));
        BikePoints points = levelBike();
        points.list(BikePoints::saddle) = segment(centre - half, centre + half, 31);
        EXPECT_NEAR(derivedValue(points, &BikeGeometry::saddleAngle), angle, 1e-9);
    }
    // A rounded saddle rising to the front: the line runs over the highest
    // points within a fifth of its length of each end (points 3 and 17), not
    // over the ends themselves.
    BikePoints points = levelBike();
    BikePoints::PointList& saddle = points.list(BikePoints::saddle);
    saddle.clear();
    for (int i = 0; i <= 20; ++i)
        saddle.push_back({-0.3 + 0.0125 * i, 0.0, 0.7 + 0.01 * std::sin(KZ::pi * i / 20) + 0.0004 * i});
    const vector3 rear = saddle[3];
    const vector3 front = saddle[17];
    // The tolerance of 1e-12 holds the line to pass exactly through those two traced points rather
    // than a fitted approximation.
    EXPECT_NEAR(derivedValue(points, &BikeGeometry::saddleAngle), std::atan2(front.z - rear.z, front.x - rear.x),
                1e-12);
}

TEST(BikeFitMeasurementsTest, AFourPointSaddleHasHeightButNoAngle) {
    BikePoints points = levelBike();
    points.list(BikePoints::saddle) = segment({-0.3, 0, 0.7}, {-0.03, 0, 0.72}, 4);
    BikeGeometry g;
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    EXPECT_TRUE(std::isnan(g.saddleAngle()));
    EXPECT_TRUE(std::isfinite(g.saddleHeight()));
    // An undefined angle is reported as "-" rather than as a number, while the height from the
    // same four points still has a value.
    EXPECT_EQ(g.textOfParam(72380, true, true), "-");
}

TEST(BikeFitMeasurementsTest, GripAngleIsUnsignedAndChordAngleSigned) {
    struct Case {
        const char* what;
        vector3 first;
        vector3 last;
        double chord;  // degrees
    };
    // slope = atan2(0.03, 0.12) ≈ 14.04°, the rise of every case's contour over its 0.12 m run.
    const double slope = std::atan2(0.03, 0.12) / deg;
    const Case cases[] = {
        {"front end up", {0.50, -0.2, 0.64}, {0.62, -0.2, 0.67}, slope},
        {"front end down", {0.50, -0.2, 0.67}, {0.62, -0.2, 0.64}, -slope},
        {"front end up, traced front first", {0.62, -0.2, 0.67}, {0.50, -0.2, 0.64}, slope},
        {"front end down, traced front first", {0.62, -0.2, 0.64}, {0.50, -0.2, 0.67}, -slope},
    };
    for (const Case& c : cases) {
        BikePoints points = levelBike();
        points.list(BikePoints::gripContour1) = segment(c.first, c.last, 13);
        // Clearing the second contour leaves only the first grip in play, so each case tests one
        // contour's trace order.
        points.list(BikePoints::gripContour2).clear();
        BikeGeometry g;
        ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
        // The grip angle is the same positive slope for all four cases, while the chord angle
        // takes its sign from whether the front (larger x) end is higher, not from which end was
        // traced first.
        EXPECT_NEAR(g.gripAngle() / deg, slope, 1e-9) << c.what;
        EXPECT_NEAR(g.gripChordAngle() / deg, c.chord, 1e-9) << c.what;
    }
}

TEST(BikeFitMeasurementsTest, BarSweepIsNegativeWhenTheGripsLieAheadOfTheBar) {
    // The synthetic bar centre is at x = 0.47062; grips straight across from it
    // sweep neither way.
    struct Case {
        double gripX;
        double expected;  // degrees
    };
    BikeGeometry level;
    level.DeriveGeometryFromData(levelBike());
    // The bar centre is read from a real derivation, so each case places its grips at a fixed
    // distance from the centre the geometry will actually use.
    const double barX = level.handlebar().center().x;
    // Grips 0.1 m ahead of the bar with half-width 0.2 m give −atan2(0.1, 0.2) ≈ −26.57°; 0.1 m
    // behind gives +26.57°.
    for (const Case& c : {Case{barX + 0.1, -std::atan2(0.1, 0.2) / deg}, Case{barX - 0.1, std::atan2(0.1, 0.2) / deg},
                          Case{barX, 0.0}}) {
        BikePoints points = levelBike();
        points.list(BikePoints::gripContour1) = segment({c.gripX - 0.01, -0.2, 0.6}, {c.gripX + 0.01, -0.2, 0.6}, 5);
        points.list(BikePoints::gripContour2) = segment({c.gripX - 0.01, 0.2, 0.6}, {c.gripX + 0.01, 0.2, 0.6}, 5);
        EXPECT_NEAR(derivedValue(points, &BikeGeometry::barSweepAngle) / deg, c.expected, 1e-6) << c.gripX;
        // One side alone sweeps the same way.
        points.list(BikePoints::gripContour2).clear();
        EXPECT_NEAR(derivedValue(points, &BikeGeometry::barSweepAngle) / deg, c.expected, 1e-6) << c.gripX;
    }
}

TEST(BikeFitMeasurementsTest, OneSideStandsForBoth) {
    BikePoints points = levelBike();
    points.list(BikePoints::gripContour2).clear();
    // A single right contour at y = −0.21 from x 0.50 to 0.60 stands in for both sides, so the
    // widths come to 2·0.21 = 0.42 m.
    points.list(BikePoints::gripContour1) = segment({0.50, -0.21, 0.64}, {0.60, -0.21, 0.64}, 11);
    points.list(BikePoints::aeroPadContour1).clear();
    BikeGeometry g;
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    EXPECT_NEAR(g.gripWidth(), 0.42, 1e-12);
    EXPECT_NEAR(g.barWidth(), 0.42, 1e-12);
    // Grip reach runs from the saddle front to the contour's forward end at x = 0.60.
    EXPECT_NEAR(g.gripReach(), 0.60 - g.saddleFront().x, 1e-12);
    // Only the left pad: its rear end is the target; the width doubles its y.
    const SyntheticBike bike;
    EXPECT_NEAR(g.armpadReach(), bike.padBack.x - g.saddleFront().x, 1e-12);
    EXPECT_NEAR(g.armPadWidth(), 2 * 0.075, 1e-12);
    // 0.42 m is reported with code 72160 in millimetres as "420 mm".
    EXPECT_EQ(g.textOfParam(72160, true, true), "420 mm");

    points.list(BikePoints::aeroPadContour2).clear();
    // The same BikeGeometry is derived again: with both pad contours empty, the pad values from
    // the earlier run must not survive.
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    EXPECT_TRUE(std::isnan(g.armpadReach()));
    EXPECT_TRUE(std::isnan(g.armPadWidth()));
    EXPECT_TRUE(std::isnan(g.armpadToGripReach()));
    EXPECT_EQ(g.textOfParam(72390, true, true), "-");
}

TEST(BikeFitMeasurementsTest, ReportTexts) {
    BikeGeometry g;
    BikePoints points = levelBike();
    // In these cases the flags behave as follows. With both true, the value is shown in
    // millimetres or degrees with its unit. Clearing the second flag drops the unit. With both
    // false, an angle comes back as its radian value with six significant digits. An unknown code
    // gives a message naming the code.
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    struct Case {
        int code;
        bool first;
        bool second;
        QString expected;
    };
    const Case cases[] = {
        {72130, true, true, "622 mm"},
        {72130, true, false, "622"},
        {72380, true, true, QStringLiteral("2 \u00B0")},
        {72380, false, false, QString::number(2 * deg, 'g', 6)},
        {72050, true, true, "Unknown parameter code: 72050"},
        {71999, true, true, "Unknown parameter code: 71999"},
    };
    for (const Case& c : cases) EXPECT_EQ(g.textOfParam(c.code, c.first, c.second), c.expected) << c.code;

    // Without the wheels the tracker's up axis stands in for the bike's.
    points = SyntheticBike(SyntheticBike::uprightPlacement()).tracedPoints();
    // With the front wheel cleared, the wheel-diameter row has no value and shows "-".
    points.list(BikePoints::frontWheel).clear();
    ASSERT_TRUE(std::isfinite(g.DeriveGeometryFromData(points)));
    EXPECT_EQ(g.textOfParam(72130, true, true), "-");
    // Saddle height is still the distance from the bike origin to the saddle centre, so it does
    // not depend on which axis is taken as up.
    EXPECT_EQ(g.textOfParam(72020, true, true), formatLength(SyntheticBike().saddleCenter.length(), true, true));
}

}  // namespace
}  // namespace quarn
