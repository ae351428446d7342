/*
 * Checks the 3D line type. A line is built from two points, from a point and a direction, or by a
 * least-squares fit to a point set. A valid line is stored canonically: its point is the foot of
 * the perpendicular from the origin, and its direction is a unit vector with a fixed sign. Lines
 * from equal points, or from too few, coincident or NaN points, are invalid, and their distances
 * and parameters are NaN. Fits are compared with a line built directly from the known centre and
 * direction, so both sides are canonical.
 */
#include "foundation/line.h"

#include "foundation/point_set.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quarn::test::expectNear;
using XYZ::line;
using XYZ::vector3;

TEST(Line, ThroughPointsIsCanonical) {
    struct Case {
        vector3 a, b;
        vector3 point, direction;
    };
    const double r = std::sqrt(0.5);
    // For a=(3,5,0) and b=(3,2,0), the line x=3, z=0 is nearest the origin at (3,0,0), and it is
    // stored with direction +y.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 1}, {0, 0, 1}, {1, 0, 0}},  {{1, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}},
        {{3, 5, 0}, {3, 2, 0}, {3, 0, 0}, {0, 1, 0}},  {{2, 2, 9}, {2, 2, 4}, {2, 2, 0}, {0, 0, 1}},
        {{1, 1, 0}, {0, 2, 0}, {1, 1, 0}, {-r, r, 0}},  // x < 0 flips
    };
    for (const Case& c : cases) {
        const line l = line::throughPoints(c.a, c.b);
        ASSERT_TRUE(l.isValid());
        vector3 expectedDirection = c.direction;
        // Expected directions are listed up to sign; this line applies only the flip for a
        // negative x.
        if (expectedDirection.x < 0) expectedDirection = -expectedDirection;
        expectNear(l.point, c.point);
        expectNear(l.direction, expectedDirection);
        // The canonical point is the foot of the perpendicular from the origin.
        EXPECT_NEAR(XYZ::dot(l.point, l.direction), 0.0, 1e-12);
    }
}

TEST(Line, EqualPointsGiveAnInvalidLine) {
    // The invalid line still keeps the given point as its point.
    const line l = line::throughPoints({1, 2, 3}, {1, 2, 3});
    EXPECT_FALSE(l.isValid());
    EXPECT_EQ(l.point, vector3(1, 2, 3));
    EXPECT_TRUE(std::isnan(l.distanceTo({0, 0, 0})));
    EXPECT_TRUE(std::isnan(l.parameterOf({0, 0, 0})));
    EXPECT_FALSE(line().isValid());
}

TEST(Line, DistanceAndParameter) {
    const line l({0, 0, 5}, {0, -1, 0});  // stored with direction +y
    EXPECT_EQ(l.direction, vector3(0, 1, 0));
    EXPECT_DOUBLE_EQ(l.distanceTo({3, 7, 1}), 5.0);
    // The offset of (3,7,1) from (0,0,5) is (3,7,-4). Along +y this gives parameter 7, and the
    // perpendicular part (3,0,-4) has length 5.
    EXPECT_DOUBLE_EQ(l.parameterOf({3, 7, 1}), 7.0);
    EXPECT_TRUE(std::isnan(l.distanceTo({std::numeric_limits<double>::quiet_NaN(), 0, 0})));
}

// Points c + t d + s w where the offsets s are uncorrelated with t and sum to 0,
// so the scatter is (sum t^2) d d^T + (sum s^2) w w^T: the principal direction is
// exactly d.
XYZ::pointSet spreadAlong(const vector3& c, const vector3& d, const vector3& w) {
    // Ten points, symmetric about c in both t and the ±0.1 w offset, so their centroid is exactly
    // c.
    XYZ::pointSet points;
    const double ts[] = {-2, -1, 0, 1, 2};
    for (double t : ts) {
        points.push_back(c + t * d + 0.1 * w);
        points.push_back(c + t * d - 0.1 * w);
    }
    return points;
}

TEST(Line, FitFindsThePrincipalDirection) {
    struct Case {
        vector3 direction, offset;
    };
    const Case cases[] = {
        {{1, 0, -1}, {0, 1, 0}},  // the box diagonal is perpendicular to this line
        {{1, 2, 3}, {3, 0, -1}},
        {{0, 0, 1}, {1, 0, 0}},
        {{-1, 1, 0}, {0, 0, 1}},
    };
    const vector3 c(0.4, -0.2, 1.1);
    for (const Case& k : cases) {
        const vector3 d = k.direction.unit();
        // w comes from a cross product with d, so the offsets are perpendicular to the line and do
        // not tilt the fitted direction.
        const XYZ::pointSet points = spreadAlong(c, d, XYZ::unitCross(d, k.offset));
        line fitted;
        fitted.fit(points);
        ASSERT_TRUE(fitted.isValid());
        // Built through the constructor, so the expected line is canonical in the same way as the
        // fitted one.
        const line expected(c, d);
        expectNear(fitted.direction, expected.direction);
        expectNear(fitted.point, expected.point);
    }
}

TEST(Line, FitOfCollinearPointsIsExact) {
    const vector3 d = vector3(1, 0, -1).unit();
    XYZ::pointSet points;
    for (int i = 0; i < 7; ++i) points.push_back(vector3(0.2, 0.3, 0.4) + (0.05 * i) * d);
    line fitted;
    fitted.fit(points);
    // Seven points exactly on one line: the fit must match the line through the two end points to
    // 1e-14.
    const line expected = line::throughPoints(points[0], points[6]);
    expectNear(fitted.direction, expected.direction, 1e-14);
    expectNear(fitted.point, expected.point, 1e-14);
    for (const vector3& p : points) EXPECT_NEAR(fitted.distanceTo(p), 0.0, 1e-14);
}

TEST(Line, FitOfTooFewOrCoincidentOrNanPointsIsNotSet) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const XYZ::pointSet sets[] = {
        {},
        {{1, 2, 3}},
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {{1, 2, 3}, {nan, nan, nan}, {4, 5, 6}},
    };
    for (const XYZ::pointSet& points : sets) {
        // Each fit starts from a valid line, so an invalid result shows that fit() resets the line
        // rather than leaving it unchanged.
        line fitted({0, 0, 0}, {1, 0, 0});
        fitted.fit(points);
        EXPECT_FALSE(fitted.isValid()) << points.size();
    }
    line two;
    // Two distinct points are enough: (0,0,1) and (0,2,1) give direction +y.
    two.fit({{0, 0, 1}, {0, 2, 1}});
    EXPECT_TRUE(two.isValid());
    expectNear(two.direction, {0, 1, 0});
}

}  // namespace
