/*
 * Checks the 3x3 matrix type against values worked out by hand in the test: storage order,
 * products with a vector from either side, determinant, inverse, composition order and axis-angle
 * rotation. The expected values come from dot, cross and trigonometry rather than from other
 * matrix methods, so a change of convention in the matrix code shows up as a mismatch.
 */
#include "foundation/matrix3.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using quarn::test::expectNear;
using XYZ::matrix3;
using XYZ::vector3;

// The determinant is 25 by the rule of Sarrus below (6 + 2 + 16 + 1), so the matrix has a proper
// inverse.
const matrix3 sample = matrix3::fromRows({2, -1, 0.5}, {1, 3, -2}, {0, 4, 1});

TEST(Matrix3, FromRowsIsStoredByColumnsAndMultipliesAsRowsDotV) {
    // Row 1, column 0 sits at index 1 and row 0, column 1 at index 3, so m runs down each column
    // in turn.
    EXPECT_EQ(sample.m[1], 1.0);   // row 1, column 0
    EXPECT_EQ(sample.m[3], -1.0);  // row 0, column 1
    const vector3 v(0.7, -1.1, 2.3);
    const vector3 expected(XYZ::dot({2, -1, 0.5}, v), XYZ::dot({1, 3, -2}, v), XYZ::dot({0, 4, 1}, v));
    // Either argument order gives each row dotted with v; putting v first does not make it a row
    // vector.
    expectNear(XYZ::multiply(v, sample), expected);
    expectNear(XYZ::multiply(sample, v), expected);
    expectNear(XYZ::multiplyUnit(sample, v), expected.unit());
    expectNear(XYZ::multiplyUnit(v, sample), expected.unit());
}

TEST(Matrix3, DeterminantAndInverse) {
    // Rule of Sarrus on the rows above.
    const double sarrus = 2 * 3 * 1 + (-1) * (-2) * 0 + 0.5 * 1 * 4 - 0.5 * 3 * 0 - 2 * (-2) * 4 - (-1) * 1 * 1;
    EXPECT_DOUBLE_EQ(sample.determinant(), sarrus);
    EXPECT_EQ(XYZ::identityMatrix.determinant(), 1.0);
    expectNear(sample.followedBy(sample.inverse()), XYZ::identityMatrix);
    expectNear(sample.inverse().followedBy(sample), XYZ::identityMatrix);

    const matrix3 singular = matrix3::fromRows({1, 2, 3}, {2, 4, 6}, {0, 1, 0});
    // The second row is twice the first. A singular matrix inverts to exactly the zero matrix, and
    // so does the zero matrix itself.
    expectNear(singular.inverse(), XYZ::zeroMatrix, 0.0);
    expectNear(XYZ::zeroMatrix.inverse(), XYZ::zeroMatrix, 0.0);
}

TEST(Matrix3, FollowedByAppliesThisFirst) {
    matrix3 quarterZ;
    quarterZ.setRotation(XYZ::zAxis, KZ::halfPi);
    matrix3 quarterX;
    quarterX.setRotation(XYZ::xAxis, KZ::halfPi);
    const vector3 v(1, 2, 3);
    expectNear(XYZ::multiply(quarterZ.followedBy(quarterX), v), XYZ::multiply(quarterX, XYZ::multiply(quarterZ, v)));
}

TEST(Matrix3, SetRotationMatchesRodriguesFormula) {
    const vector3 axis = vector3(1, -2, 2).unit();
    const double angle = 0.83;
    matrix3 r;
    r.setRotation(axis, angle);
    const vector3 v(0.4, 1.5, -0.7);
    // v cos + (k x v) sin + k (k . v)(1 - cos)
    const vector3 expected = std::cos(angle) * v + std::sin(angle) * XYZ::cross(axis, v) +
                             (XYZ::dot(axis, v) * (1 - std::cos(angle))) * axis;
    expectNear(XYZ::multiply(r, v), expected);
    EXPECT_NEAR(r.determinant(), 1.0, 1e-14);

    matrix3 quarter;
    quarter.setRotation(XYZ::zAxis, KZ::halfPi);
    // A quarter turn about z takes x to y, so a positive angle turns counter-clockwise as seen
    // from +z.
    expectNear(XYZ::multiply(quarter, XYZ::xAxis), XYZ::yAxis, 1e-15);

    matrix3 scaled;
    scaled.setRotation(XYZ::zAxis, KZ::halfPi, 3.0);
    // The third argument scales the rotation, taking x to 3 times y.
    expectNear(XYZ::multiply(scaled, XYZ::xAxis), {0, 3, 0}, 1e-15);
}

}  // namespace
