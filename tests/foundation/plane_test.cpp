/*
 * Checks the plane type, held as a normal and an offset d so that each point p on it has normal .
 * p = d. It covers construction, projection, RMS distance, least-squares fitting and line
 * intersection. Planes built from a normal or from numbers keep the normal as given. Three points
 * or a fit give a unit normal in canonical form. Degenerate input shows up as isValid returning
 * false.
 */
#include "foundation/plane.h"

#include "foundation/point_set.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using quarn::test::expectNear;
using XYZ::plane;
using XYZ::vector3;
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Plane, ConstructorsAndCanonicalForm) {
    const plane byDefault;
    EXPECT_EQ(byDefault.normal, XYZ::zAxis);
    EXPECT_EQ(byDefault.d, 0.0);

    // Built from a normal and a point, the normal keeps its sign and length.
    const plane given({0, 0, -2}, {5, 5, 3});
    EXPECT_EQ(given.normal, vector3(0, 0, -2));
    // d is normal . point = -2 * 3 = -6.
    EXPECT_EQ(given.d, -6.0);

    const plane fromNumbers(0, -1, 0, -4);
    EXPECT_EQ(fromNumbers.normal, vector3(0, -1, 0));
    EXPECT_EQ(fromNumbers.d, -4.0);

    // Points at z = -1 give a unit normal turned so that d is positive: normal (0, 0, -1) and d =
    // 1.
    const plane below({0, 0, -1}, {1, 0, -1}, {0, 1, -1});
    expectNear(below.normal, {0, 0, -1});
    EXPECT_DOUBLE_EQ(below.d, 1.0);

    // Through the origin: the first non-zero normal component becomes positive.
    const plane throughOrigin({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    expectNear(throughOrigin.normal, {1, 0, 0});
    EXPECT_EQ(throughOrigin.d, 0.0);

    EXPECT_FALSE(plane({0, 0, 0}, {1, 1, 1}, {2, 2, 2}).isValid());
    EXPECT_FALSE(plane({1, 1, 1}, {1, 1, 1}, {0, 0, 1}).isValid());
}

TEST(Plane, ProjectAndRmsDistance) {
    const plane p(vector3(1, 1, 0).unit(), {1, 1, 7});
    const vector3 projected = p.project({3, 1, 2});
    EXPECT_NEAR(XYZ::dot(p.normal, projected) - p.d, 0.0, 1e-12);
    // d is sqrt 2, and (3, 1, 2) lies sqrt 2 beyond the plane along the unit normal, so projecting
    // subtracts (1, 1, 0).
    expectNear(projected, {2, 0, 2});

    const plane ground;
    EXPECT_DOUBLE_EQ(ground.rmsDistance({{0, 0, 3}, {1, 1, -4}}), std::sqrt(12.5));
    EXPECT_TRUE(std::isnan(ground.rmsDistance({})));
}

TEST(Plane, FitOfTiltedNoisyPointsFindsTheNormal) {
    const vector3 normal = vector3(0.3, -0.5, 0.8).unit();
    const vector3 centre(0.2, 0.7, -0.4);
    const vector3 u = XYZ::unitCross(normal, XYZ::xAxis);
    const vector3 v = XYZ::unitCross(normal, u);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> spread(-0.3, 0.3);
    std::normal_distribution<double> noise(0.0, 0.0002);
    XYZ::pointSet points;
    for (int i = 0; i < 60; ++i)
        points.push_back(centre + spread(random) * u + spread(random) * v + noise(random) * normal);

    plane fitted;
    fitted.fit(points);
    ASSERT_TRUE(fitted.isValid());
    EXPECT_NEAR(fitted.normal.length(), 1.0, 1e-12);
    const plane truth(normal, centre);
    // Compare with the canonical form of the true plane.
    const double sign = truth.d < 0 ? -1.0 : 1.0;
    expectNear(fitted.normal, sign * normal, 0.005);
    EXPECT_NEAR(fitted.d, sign * truth.d, 0.001);
    // The bound is a little over twice the noise's standard deviation of 0.0002.
    EXPECT_LT(fitted.rmsDistance(points), 0.0005);
}

TEST(Plane, FitOfExactPointsIsExact) {
    // Points on z = 2 give normal (0, 0, 1) and d = 2 whatever their order.
    const XYZ::pointSet points{{0, 0, 2}, {1, 0, 2}, {1, 3, 2}, {-2, 1, 2}, {0.5, -1, 2}};
    plane fitted;
    fitted.fit(points);
    expectNear(fitted.normal, {0, 0, 1}, 1e-15);
    EXPECT_NEAR(fitted.d, 2.0, 1e-15);
}

TEST(Plane, FitOfTooFewCollinearOrNanPointsIsNotSet) {
    // Two points, three collinear points, and a valid triangle plus one NaN point: none of these
    // defines a plane.
    const XYZ::pointSet sets[] = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}},
    };
    for (const XYZ::pointSet& points : sets) {
        plane fitted;
        fitted.fit(points);
        EXPECT_FALSE(fitted.isValid()) << points.size();
    }
}

TEST(Plane, IntersectLinePlane) {
    const plane ground;
    struct Case {
        XYZ::line l;
        vector3 expected;
    };
    // First case: starting at z = 2 and falling 0.8 per unit length, the line meets z = 0 after
    // 2.5, at x = 1 + 0.6 * 2.5 = 2.5.
    const Case cases[] = {
        {XYZ::line({1, 0, 2}, {0.6, 0, -0.8}), {2.5, 0, 0}},
        {XYZ::line({0, 0, 3}, {0, 0, 1}), {0, 0, 0}},
        {XYZ::line({4, 0, 0}, {0, 1, 0}), {4, 0, 0}},  // lies in the plane
    };
    for (const Case& c : cases) expectNear(XYZ::intersectLinePlane(ground, c.l), c.expected);

    // This line would meet the ground about 200 away, since x gains 1 for every 0.005 it drops; it
    // must count as parallel.
    const XYZ::line parallel({0, 0, 1}, vector3(1, 0, 0.005).unit());
    EXPECT_FALSE(XYZ::intersectLinePlane(ground, parallel).isValid());
    EXPECT_FALSE(XYZ::intersectLinePlane(plane(nan, 0, 1, 0), XYZ::line({0, 0, 1}, {0, 0, 1})).isValid());
    EXPECT_FALSE(XYZ::intersectLinePlane(ground, XYZ::line()).isValid());
}

}  // namespace
