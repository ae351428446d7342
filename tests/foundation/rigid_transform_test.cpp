/*
 * Checks the rigid transform, a rotation matrix followed by a translation: applying it, composing,
 * inverting, validity, the RMS residual against target points, and fitPoints, which recovers a
 * transform from matched point pairs. Fits run on an eight-point non-coplanar layout moved by
 * known motions, so the expected rotation and translation are known exactly. Further cases cover
 * mirrored targets, per-point weights, and input that must leave the transform invalid.
 */
#include "foundation/rigid_transform.h"

#include "foundation/point_set.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quarn::test::expectNear;
using XYZ::matrix3;
using XYZ::rigidTransform;
using XYZ::vector3;
const double nan = std::numeric_limits<double>::quiet_NaN();

// Normalises the axis so that cases can give any direction.
matrix3 rotation(const vector3& axis, double angle) {
    matrix3 r;
    r.setRotation(axis.unit(), angle);
    return r;
}

// A marker layout of a tracked body: eight points, not coplanar.
const XYZ::pointSet body{{0, 0, 0},          {0.05, 0, 0},        {0, 0.08, 0},     {0, 0, 0.03},
                         {0.04, 0.06, 0.01}, {-0.03, 0.02, 0.05}, {0.02, -0.05, 0}, {0.01, 0.01, -0.04}};

// Returns a moved copy and leaves the shared layout untouched.
XYZ::pointSet moved(const XYZ::pointSet& points, const rigidTransform& t) {
    XYZ::pointSet result = points;
    result.transform(t);
    return result;
}

TEST(RigidTransform, ApplyComposeAndInverse) {
    const rigidTransform t(rotation({1, 2, -1}, 0.7), {0.3, -1.2, 2.0});
    const vector3 p(0.5, -0.25, 1.5);
    expectNear(t.apply(p), XYZ::multiply(t.rotation, p) + t.translation);
    vector3 q = p;
    // applyInPlace changes its argument and also returns the result.
    const vector3 copy = t.applyInPlace(q);
    EXPECT_EQ(q, t.apply(p));
    EXPECT_EQ(copy, q);

    const rigidTransform u(rotation({0, 1, 0}, -1.1), {1, 0, 0});
    // composeTransforms(t, u) applies t first and u second.
    expectNear(XYZ::composeTransforms(t, u).apply(p), u.apply(t.apply(p)));

    const rigidTransform identity = XYZ::composeTransforms(t, t.inverse());
    expectNear(identity.rotation, XYZ::identityMatrix);
    expectNear(identity.translation, XYZ::origin);
    expectNear(t.inverse().apply(t.apply(p)), p);

    // A zero rotation cannot be inverted; its inverse is exactly zero rotation and zero
    // translation rather than NaN.
    const rigidTransform singular(XYZ::zeroMatrix, {1, 2, 3});
    expectNear(singular.inverse().rotation, XYZ::zeroMatrix, 0.0);
    expectNear(singular.inverse().translation, XYZ::origin, 0.0);
}

TEST(RigidTransform, Validity) {
    EXPECT_TRUE(rigidTransform().isValid());
    EXPECT_FALSE(XYZ::invalidTransform.isValid());
    // This transform is given only a translation. One NaN coordinate here, or one NaN rotation
    // entry below, makes a transform invalid.
    EXPECT_FALSE(rigidTransform({1, nan, 0}).isValid());
    rigidTransform onlyFirst;
    onlyFirst.rotation.m[0] = nan;
    EXPECT_FALSE(onlyFirst.isValid());
}

TEST(RigidTransform, RmsResidualUsesTheShorterSet) {
    const rigidTransform shift(vector3(0, 0, 1));
    const XYZ::pointSet source{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    XYZ::pointSet target = moved(source, shift);
    target[1].z += 0.3;
    target[3].z -= 0.4;
    target.push_back({100, 100, 100});
    target.push_back({-100, 0, 0});
    // The two far points beyond the source's four are ignored. Only points 1 and 3 are off, by 0.3
    // and 0.4, so the mean square is 0.25 / 4.
    EXPECT_DOUBLE_EQ(shift.rmsResidual(source, target), std::sqrt((0.09 + 0.16) / 4));
    // An empty source gives no pairs, and so NaN.
    EXPECT_TRUE(std::isnan(shift.rmsResidual({}, target)));
}

TEST(RigidFit, RecoversKnownMotions) {
    struct Case {
        vector3 axis;
        double angle;
        vector3 translation;
    };
    // The cases include the identity and a turn of 3.1, close to a half turn.
    const Case cases[] = {
        {{0, 0, 1}, 0.0, {0, 0, 0}},
        {{1, 2, -1}, 0.7, {0.3, -1.2, 2.0}},
        {{0, 1, 0}, 3.1, {1.5, 0, -0.2}},
        {{1, 1, 1}, -2.0, {-4, 2.5, 0.01}},
    };
    for (const Case& c : cases) {
        const rigidTransform truth(rotation(c.axis, c.angle), c.translation);
        rigidTransform fitted;
        fitted.fitPoints(body, moved(body, truth));
        ASSERT_TRUE(fitted.isValid());
        expectNear(fitted.rotation, truth.rotation, 1e-10);
        expectNear(fitted.translation, truth.translation, 1e-10);
        EXPECT_LT(fitted.rmsResidual(body, moved(body, truth)), 1e-12);
    }
}

TEST(RigidFit, MirrorImageGivesAProperRotation) {
    XYZ::pointSet mirrored = body;
    // Negating x turns the layout into its mirror image, which no rotation can reach exactly.
    for (std::size_t i = 0; i < mirrored.size(); ++i) mirrored[i].x = -mirrored[i].x;
    rigidTransform fitted;
    fitted.fitPoints(body, mirrored);
    ASSERT_TRUE(fitted.isValid());
    EXPECT_NEAR(fitted.rotation.determinant(), 1.0, 1e-12);
    // Still a rotation: R^T R = I.
    const matrix3 rt = matrix3::fromRows({fitted.rotation(0, 0), fitted.rotation(1, 0), fitted.rotation(2, 0)},
                                         {fitted.rotation(0, 1), fitted.rotation(1, 1), fitted.rotation(2, 1)},
                                         {fitted.rotation(0, 2), fitted.rotation(1, 2), fitted.rotation(2, 2)});
    expectNear(fitted.rotation.followedBy(rt), XYZ::identityMatrix, 1e-12);
}

TEST(RigidFit, WeightsPullTheFitTowardsHeavyPoints) {
    const rigidTransform truth(rotation({0, 0, 1}, 0.4), {0.1, 0.2, 0.3});
    XYZ::pointSet target = moved(body, truth);
    target[7] += vector3(0.02, -0.01, 0.03);  // one bad marker
    std::vector<double> weights(body.size(), 1.0);
    // Marker 7 is nearly switched off, so the weighted fit sees an exact motion, while the plain
    // fit is pulled off by more than 1e-4.
    weights[7] = 1e-9;
    rigidTransform weighted;
    weighted.fitPoints(body, target, weights);
    rigidTransform plain;
    plain.fitPoints(body, target);
    expectNear(weighted.translation, truth.translation, 1e-9);
    EXPECT_GT(XYZ::distance(plain.translation, truth.translation), 1e-4);

    // Weights of another count than the points are ignored.
    rigidTransform ignored;
    // Three weights for eight points are ignored, giving the plain fit to within 1e-15.
    ignored.fitPoints(body, target, {1e-9, 1, 1});
    expectNear(ignored.translation, plain.translation, 1e-15);
    expectNear(ignored.rotation, plain.rotation, 1e-15);
}

TEST(RigidFit, FailuresLeaveTheTransformNotSet) {
    const XYZ::pointSet target = moved(body, rigidTransform({1, 2, 3}));
    XYZ::pointSet withNan = target;
    withNan[3].y = nan;
    struct Case {
        XYZ::pointSet source, target;
        double limit;
    };
    // The fourth argument of fitPoints is the lower limit on the first singular value, which the
    // last case sets to 1.0.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, 0.0},        // two points
        {body, XYZ::pointSet{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.0},  // different sizes
        {body, withNan, 0.0},
        {body, target, 1.0},  // first singular value under the limit
    };
    for (const Case& c : cases) {
        rigidTransform fitted;
        // Empty weights differ in count from the points and so are ignored.
        fitted.fitPoints(c.source, c.target, {}, c.limit, 0.0);
        EXPECT_FALSE(fitted.isValid()) << c.source.size() << " " << c.target.size() << " " << c.limit;
    }

    rigidTransform identical;
    // Fitting a set to itself must give the identity with no translation.
    identical.fitPoints(body, body);
    expectNear(identical.rotation, XYZ::identityMatrix, 1e-12);
    expectNear(identical.translation, XYZ::origin, 1e-12);
}

}  // namespace
