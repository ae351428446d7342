/*
 * Checks the shared numeric constants and the vector3 operations: normalizing, setting a length,
 * dominant axis, cross products, midpoints, distances, near-equality and angles. Each test builds
 * small vectors whose answers can be worked by hand, and expectNear and allNan compare the
 * results. Because the unset values and the invalid point and direction are NaN, many cases also
 * check how an operation treats zero, NaN or infinite input. Angles are compared against an atan2
 * reference over a sweep from zero to just below pi.
 */
#include "foundation/vector3.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quarn::test::allNan;
using quarn::test::expectNear;
using XYZ::vector3;
// Shared inputs for the not-finite and not-set cases below.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(Constants, DerivedValuesAndNotSet) {
    EXPECT_EQ(KZ::secondsPerHour, 3600.0);
    EXPECT_EQ(KZ::secondsPerDay, 86400.0);
    EXPECT_DOUBLE_EQ(KZ::metresPerFoot, 0.3048);
    EXPECT_DOUBLE_EQ(KZ::metresPerSecondPerMph, 0.44704);
    EXPECT_DOUBLE_EQ(KZ::metresPerSecondPerKmh, 1.0 / 3.6);
    EXPECT_DOUBLE_EQ(KZ::radiansPerDegree * 180.0, std::acos(-1.0));
    EXPECT_EQ(KZ::fullTurn, KZ::twoPi);
    // 2^-52 is the gap between 1.0 and the next larger double.
    EXPECT_EQ(KZ::doubleEpsilon, std::ldexp(1.0, -52));
    EXPECT_TRUE(std::isnan(KZ::unsetValue));
    EXPECT_TRUE(std::isnan(KZ::unsetFloat));
    EXPECT_TRUE(allNan(XYZ::invalidPoint));
    EXPECT_TRUE(allNan(XYZ::invalidDirection));
}

TEST(Vector3, IsFiniteRejectsNanAndBothInfinities) {
    EXPECT_TRUE(XYZ::isFinite(0.0));
    EXPECT_TRUE(XYZ::isFinite(-1e308));
    EXPECT_FALSE(XYZ::isFinite(nan));
    EXPECT_FALSE(XYZ::isFinite(inf));
    EXPECT_FALSE(XYZ::isFinite(-inf));
    // One infinite component is enough to make the whole vector invalid.
    EXPECT_FALSE(vector3(1, inf, 0).isValid());
}

TEST(Vector3, Normalize) {
    vector3 v(3, 0, 4);
    v.normalize();
    // (3,0,4) has length 5, so each component is divided by 5.
    expectNear(v, {0.6, 0, 0.8});

    vector3 zero(0, 0, 0);
    zero.normalize();
    // A zero vector has no direction, so normalizing it gives NaN in every component instead of
    // leaving zeros.
    EXPECT_TRUE(allNan(zero));

    vector3 partly(nan, 1, 2);
    // With a NaN component, normalizing leaves y and z exactly as they were.
    partly.normalize();
    EXPECT_TRUE(std::isnan(partly.x));
    EXPECT_EQ(partly.y, 1.0);
    EXPECT_EQ(partly.z, 2.0);

    vector3 u;
    u.assignUnit({0, -2, 0});
    expectNear(u, {0, -1, 0});
    expectNear(XYZ::oppositeUnit({0, 0, 5}), {0, 0, -1});
}

TEST(Vector3, SetLength) {
    vector3 v(3, 0, 4);
    v.setLength(10);
    expectNear(v, {6, 0, 8});
    vector3 zero(0, 0, 0);
    zero.setLength(5);
    // Unlike normalize, setLength leaves a zero vector at zero rather than making it NaN.
    EXPECT_EQ(zero, vector3(0, 0, 0));
    vector3 partly(nan, 3, 4);
    partly.setLength(1);
    EXPECT_EQ(partly.y, 3.0);
}

TEST(Vector3, DominantAxisTiesGoToZ) {
    struct Case {
        vector3 v;
        vector3 expected;
    };
    // Signs are ignored: (-3,1,2) picks x. Any tie for the largest magnitude gives zAxis, even a
    // tie between x and y with z at 0, and so does the zero vector.
    const Case cases[] = {
        {{1, 1, 0}, XYZ::zAxis},  {{-3, 1, 2}, XYZ::xAxis}, {{0, -5, 1}, XYZ::yAxis},
        {{0, 2, -2}, XYZ::zAxis}, {{0, 0, 0}, XYZ::zAxis},  {{2, 0, -2}, XYZ::zAxis},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.dominantAxis(), c.expected) << c.v.x << " " << c.v.y << " " << c.v.z;
}

TEST(Vector3, CrossMidpointDistanceNearlyEquals) {
    expectNear(XYZ::cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3});
    // (2,4,6) is twice (1,2,3), so the cross product is zero and has no unit direction.
    EXPECT_TRUE(allNan(XYZ::unitCross({1, 2, 3}, {2, 4, 6})));
    expectNear(XYZ::unitCross({2, 0, 0}, {0, 3, 0}), {0, 0, 1});
    expectNear(XYZ::midpoint({1, 2, 3}, {3, 6, -3}), {2, 4, 0});
    EXPECT_DOUBLE_EQ(XYZ::distance({1, 1, 1}, {4, 5, 1}), 5.0);
    // 1 + 1e-16 rounds to exactly 1.0 as a double. 1 + 1e-15 lies a few units in the last place
    // away, and nearlyEquals already rejects that.
    EXPECT_TRUE(vector3(1, 2, 3).nearlyEquals({1 + 1e-16, 2, 3}));
    EXPECT_FALSE(vector3(1, 2, 3).nearlyEquals({1 + 1e-15, 2, 3}));
}

TEST(Vector3, AngleBetweenUnitsMatchesAtan2Formula) {
    // Reference: atan2(|a x b|, a . b), accurate at every angle.
    const double angles[] = {0.0, 1e-6, 1e-4, 0.3, 1.0, 1.5707963267948966, 2.0, 3.0, 3.141592653589793 - 1e-7};
    for (double angle : angles) {
        const vector3 a = vector3(1, 2, -1).unit();
        // a is not parallel to z, so axis is a unit vector perpendicular to a. side is then a unit
        // vector perpendicular to a, and b is unit length at exactly the chosen angle from a.
        const vector3 axis = XYZ::unitCross(a, {0, 0, 1});
        const vector3 side = XYZ::cross(axis, a);
        const vector3 b = std::cos(angle) * a + std::sin(angle) * side;
        const double reference = std::atan2(XYZ::cross(a, b).length(), XYZ::dot(a, b));
        EXPECT_NEAR(XYZ::angleBetweenUnits(a, b), reference, 1e-12) << angle;
    }
}

TEST(Vector3, AngleBetweenExactCasesAndNotSet) {
    const vector3 a = vector3(0.3, -0.4, 1.2).unit();
    // Identical, opposite and perpendicular unit vectors must give exact results, not merely near
    // ones.
    EXPECT_EQ(XYZ::angleBetweenUnits(a, a), 0.0);
    EXPECT_EQ(XYZ::angleBetweenUnits(a, -a), KZ::pi);
    EXPECT_EQ(XYZ::angleBetweenUnits(XYZ::xAxis, XYZ::yAxis), std::acos(0.0));
    EXPECT_TRUE(std::isnan(XYZ::angleBetweenUnits({nan, 0, 1}, XYZ::zAxis)));
    // angleBetween takes vectors of any length: (5,0,0) and (3,3,0) are 45 degrees apart.
    EXPECT_NEAR(XYZ::angleBetween({5, 0, 0}, {3, 3, 0}), KZ::pi / 4, 1e-15);
    EXPECT_TRUE(std::isnan(XYZ::angleBetween({1, 0, 0}, {0, inf, 0})));
    // A zero-length input has no direction, so the angle is NaN.
    EXPECT_TRUE(std::isnan(XYZ::angleBetween({0, 0, 0}, {1, 0, 0})));
}

}  // namespace
