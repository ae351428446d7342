/*
 * Checks the axis-aligned box and the point set's queries and moves: weighted centroid, box
 * centre, RMS radius, bounding box, farthest and extreme points, translation and rigid transforms.
 * The tests set the edge rules: an empty set gives an invalid point, NaN or the origin depending
 * on the query, ties go to the earliest point, and a NaN given to the box constructor spoils all
 * six corner values.
 */
#include "foundation/point_set.h"

#include "foundation/box.h"
#include "foundation/rigid_transform.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quarn::test::expectNear;
using XYZ::vector3;
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Box, CornersAreOrderedAndNanSpoilsAll) {
    const XYZ::box b({1, 5, 0}, {2, 3, 4});
    EXPECT_EQ(b.minimum, vector3(1, 3, 0));
    EXPECT_EQ(b.maximum, vector3(2, 5, 4));
    const XYZ::box bad({1, 5, 0}, {2, nan, 4});
    for (double v : {bad.minimum.x, bad.minimum.y, bad.minimum.z, bad.maximum.x, bad.maximum.y, bad.maximum.z})
        EXPECT_TRUE(std::isnan(v));

    const XYZ::box fitted = XYZ::box::fromPoints({{1, -1, 0}, {-2, 4, 1}, {0, 0, -3}});
    EXPECT_EQ(fitted.minimum, vector3(-2, -1, -3));
    EXPECT_EQ(fitted.maximum, vector3(1, 4, 1));
    EXPECT_FALSE(XYZ::box::fromPoints({}).minimum.isValid());
    EXPECT_FALSE(XYZ::box::fromPoints({{1, 1, 1}, {nan, 0, 0}}).maximum.isValid());
}

// Four corners at z = 0 and an apex at z = 6, so the plain mean has z = 6 / 5 = 1.2.
const XYZ::pointSet square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 6}};

TEST(PointSet, CentroidWeights) {
    struct Case {
        std::vector<double> weights;
        vector3 expected;
    };
    // Last case: (3 * (0, 0, 0) + 1 * (2, 0, 0)) / 4 = (0.5, 0, 0).
    const Case cases[] = {
        {{}, {1, 1, 1.2}},
        {{1, 1, 1}, {1, 1, 1.2}},  // fewer weights than points: plain mean
        {{0, 0, 0, 0, 1}, {1, 1, 6}},
        {{1, 1, 1, 1, 0, 99}, {1, 1, 0}},  // extra weights are ignored
        {{3, 1, 0, 0, 0}, {0.5, 0, 0}},
    };
    for (const Case& c : cases) expectNear(square.centroid(c.weights), c.expected);
    // These weights sum to zero, so no weighted mean exists.
    EXPECT_FALSE(square.centroid({1, -1, 2, -2, 0}).isValid());
    EXPECT_FALSE(XYZ::pointSet().centroid().isValid());
}

TEST(PointSet, BoxCentreRadiusAndBoundingBox) {
    // This is the midpoint of the bounding box's corners (0, 0, 0) and (2, 2, 6), not the mean.
    expectNear(square.boxCenter(), {1, 1, 3});
    EXPECT_EQ(XYZ::pointSet().boxCenter(), XYZ::origin);
    const XYZ::pointSet pair{{1, 0, 0}, {-1, 0, 0}};
    EXPECT_DOUBLE_EQ(pair.rmsRadius(), 1.0);
    EXPECT_TRUE(std::isnan(XYZ::pointSet().rmsRadius()));
    const XYZ::box empty = XYZ::pointSet().boundingBox();
    EXPECT_EQ(empty.minimum, XYZ::origin);
    EXPECT_EQ(empty.maximum, XYZ::origin);
    EXPECT_EQ(square.boundingBox().maximum, vector3(2, 2, 6));
}

TEST(PointSet, FarthestFromAndExtremeAlong) {
    // Equal distances: the first point wins.
    EXPECT_EQ(square.farthestFrom({1, 1, 3}), vector3(0, 0, 0));
    EXPECT_EQ(square.farthestFrom({0, 0, 0}), vector3(1, 1, 6));
    EXPECT_FALSE(XYZ::pointSet().farthestFrom({0, 0, 0}).isValid());

    EXPECT_EQ(square.extremeAlong({0, 0, 1}), vector3(1, 1, 6));
    EXPECT_EQ(square.extremeAlong({1, 0, 0}), vector3(2, 0, 0));  // first of equal reaches
    // Every point on the negative side of the box centre: the first point.
    const XYZ::pointSet flat{{3, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(flat.extremeAlong({0, 1, 0}), vector3(3, 0, 0));
    EXPECT_FALSE(XYZ::pointSet().extremeAlong({1, 0, 0}).isValid());
}

TEST(PointSet, TranslateAndTransform) {
    XYZ::pointSet points{{1, 0, 0}, {0, 1, 0}};
    points.translate({0, 0, 2});
    EXPECT_EQ(points[1], vector3(0, 1, 2));
    XYZ::matrix3 quarter;
    quarter.setRotation(XYZ::zAxis, KZ::halfPi);
    // The rotation acts before the shift: (1, 0, 2) turns to (0, 1, 2) and then moves to (10, 1,
    // 2).
    points.transform(XYZ::rigidTransform(quarter, {10, 0, 0}));
    expectNear(points[0], {10, 1, 2});
    expectNear(points[1], {9, 0, 2});
}

}  // namespace
